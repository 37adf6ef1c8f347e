// The test-scene components compiled into the executable, made known to scene data by name.
#pragma once

#include "engine/core/type_info.h"
#include "game/game_module.h"

namespace app {

void registerAppTypes(eng::TypeRegistry& registry);

/// The game as the executable runs it: with the components of the test build list.
class AppModule : public kc::GameModule {
public:
    void registerTypes(eng::TypeRegistry& registry) override {
        GameModule::registerTypes(registry);
        registerAppTypes(registry);
    }
};

// Each component's own file adds it (the classes live only in their .cpp).
void registerTestSceneSwitch(eng::TypeRegistry& registry);
void registerTestDragToy(eng::TypeRegistry& registry);
void registerEditorWinKey(eng::TypeRegistry& registry);

}  // namespace app
