#include "tests/engine/core/test_components.h"

namespace test {

std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

KC_REGISTER_COMPONENT(Recorder)
KC_REGISTER_COMPONENT_ORDER(EarlyRecorder, -1000000)
KC_REGISTER_COMPONENT_ORDER(LateRecorder, 300)
KC_REGISTER_COMPONENT(Thrower)
KC_REGISTER_COMPONENT(Moody)
KC_REGISTER_COMPONENT(Maker)
KC_REGISTER_COMPONENT(Cook)
KC_REGISTER_ASSET(Recipe)

EngineFixture::EngineFixture() {
    events().clear();
    engine.assets.setRoots({KC_TEST_DATA});
    engine.scenes.setBuildList({"empty.json"});
    engine.scenes.loadMainScene();
    scene = engine.scenes.activeScene();
}

}  // namespace test
