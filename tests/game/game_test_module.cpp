#include "tests/game/game_test_module.h"

namespace test {

// Each test file registers its own stand-ins beside its tests.
void registerFireCounter(eng::TypeRegistry& registry);
void registerAskEveryFrame(eng::TypeRegistry& registry);
void registerCursorTestDraggable(eng::TypeRegistry& registry);
void registerFlowFaultTypes(eng::TypeRegistry& registry);
void registerNavigationTestTypes(eng::TypeRegistry& registry);

void GameTestModule::registerTypes(eng::TypeRegistry& registry) {
    kc::GameModule::registerTypes(registry);
    registerFireCounter(registry);
    registerAskEveryFrame(registry);
    registerCursorTestDraggable(registry);
    registerFlowFaultTypes(registry);
    registerNavigationTestTypes(registry);
}

eng::RuntimeOptions gameTestOptions(std::vector<std::string> contentRoots,
                                    std::vector<std::string> scenes) {
    eng::RuntimeOptions o;
    o.contentRoots = std::move(contentRoots);
    o.scenes = std::move(scenes);
    o.persistPreferences = false;
    o.loadArt = false;
    // A caller may replace this module before making the runtime, as KitchenStepWorld does with a
    // subclass that adds one more type.
    o.game = std::make_unique<GameTestModule>();
    return o;
}

}  // namespace test
