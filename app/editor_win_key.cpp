// In the editor mode, a key wins the open recipe step (for trying the flow by hand).
#include "app/app_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/flow/step_state.h"

namespace app {

class EditorWinKey : public eng::Component {
    KC_COMPONENT(EditorWinKey)
public:
    std::string key = "w";
    static void describe(eng::Fields<EditorWinKey>& f) { KC_FIELDS(f, key); }

    void update() override {
        eng::Engine& e = eng::engine();
        if (!e.app.isEditor || !e.input.keyDown(key) || !kc::StepState::instance) return;
        eng::logMessage("EditorWinKey: the step is won");
        kc::StepState::instance->success = true;
    }
};

void registerEditorWinKey(eng::TypeRegistry& registry) {
    eng::registerComponents<EditorWinKey>(registry);
}

}  // namespace app
