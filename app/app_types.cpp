/*
 * Calls each test component's registration function in turn, for AppModule::registerTypes.
 */
#include "app/app_types.h"

namespace app {

void registerAppTypes(eng::TypeRegistry& registry) {
    registerTestSceneSwitch(registry);
    registerTestDragToy(registry);
    registerEditorWinKey(registry);
}

}  // namespace app
