// The runner tests' scene switch: from its scene to another one after some seconds or on a
// press of the mouse or a finger, through the engine's scene loading alone.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace test {

class SwitchAfter : public eng::Component {
    KC_COMPONENT(SwitchAfter)
public:
    std::string nextScene;
    float afterSeconds = -1;  // < 0: no timer
    bool onPress = true;
    bool unloadOwnScene = true;
    int updates = 0;  // runtime state, for --inspect

    static void describe(eng::Fields<SwitchAfter>& f) {
        KC_FIELDS(f, nextScene, afterSeconds, onPress, unloadOwnScene);
        KC_STATE(f, updates);
    }

    void start() override { began_ = eng::engine().time.time; }

    void update() override {
        eng::Engine& e = eng::engine();
        ++updates;
        bool pressed =
            onPress &&
            (e.input.mouseButtonDown(0) ||
             std::any_of(e.input.touches().begin(), e.input.touches().end(),
                         [](const eng::Touch& t) { return t.phase == eng::TouchPhase::Began; }));
        bool timeUp = afterSeconds >= 0 && e.time.time - began_ >= afterSeconds;
        if (switching_ || !(pressed || timeUp)) return;
        switching_ = true;
        eng::logMessage("SwitchAfter: " + gameObject().scene()->name() + " -> " + nextScene);
        auto op = e.scenes.loadSceneAsync(nextScene);
        op->completed = [name = nextScene](eng::AsyncOperation&) {
            eng::engine().scenes.setActiveScene(eng::engine().scenes.sceneByName(name));
        };
        if (unloadOwnScene) e.scenes.unloadSceneAsync(gameObject().scene());
    }

private:
    double began_ = 0;
    bool switching_ = false;
};

void registerSwitchAfter(eng::TypeRegistry& registry) {
    eng::registerComponents<SwitchAfter>(registry);
}

}  // namespace test
