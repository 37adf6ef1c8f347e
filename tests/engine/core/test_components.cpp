/*
 * Holds the shared event log, registers the test types and prepares the fixture's engine.
 */
#include "tests/engine/core/test_components.h"

namespace test {

std::vector<std::string>& events() {
    // One log for the whole program, so each fixture has to clear it.
    static std::vector<std::string> e;
    return e;
}

void registerTestTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<Recorder, EarlyRecorder, LateRecorder, Thrower, Moody, Maker, Cook>(
        registry);
    eng::registerAssets<Recipe>(registry);
}

EngineFixture::EngineFixture() {
    events().clear();
    // Roots and build list must be set before the main scene can be found.
    engine.assets.setRoots({KC_TEST_DATA});
    engine.scenes.setBuildList({"empty.json"});
    engine.scenes.loadMainScene();
    scene = engine.scenes.activeScene();
}

}  // namespace test
