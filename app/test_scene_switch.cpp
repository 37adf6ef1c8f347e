// A small component of the test build list: asks the scene manager for another scene after
// some seconds, when a pointer goes down or when a key is pressed. The recipe's own flow replaces
// it.
#include "app/app_types.h"
#include "engine/core/engine.h"
#include "game/flow/game_scene_manager.h"
#include "input/touch_input_manager.h"

namespace app {

class TestSceneSwitch : public eng::Component {
    KC_COMPONENT(TestSceneSwitch)
public:
    std::string nextScene;
    float afterSeconds = -1;  // < 0: no timer
    bool onPress = true;
    std::string key;  // a key that switches, e.g. "space"; empty: none

    static void describe(eng::Fields<TestSceneSwitch>& f) {
        KC_FIELDS(f, nextScene, afterSeconds, onPress, key);
    }

    void start() override { began_ = eng::engine().time.time; }

    void update() override {
        bool pressed = (onPress && kc::TouchInputManager::IsPointerDown()) ||
                       (!key.empty() && eng::engine().input.keyDown(key));
        bool timeUp = afterSeconds >= 0 && eng::engine().time.time - began_ >= afterSeconds;
        // Asking every frame until our scene is gone is fine: the manager makes one switch.
        if (pressed || timeUp || asked_) {
            asked_ = true;
            kc::GameSceneManager::instance->LoadScene(nextScene, this);
        }
    }

private:
    double began_ = 0;
    bool asked_ = false;
};

void registerTestSceneSwitch(eng::TypeRegistry& registry) {
    eng::registerComponents<TestSceneSwitch>(registry);
}

}  // namespace app
