/*
 * Hands the six debug component types to the caller's type registry in a single call.
 */
#include "game/debug/debug_tools.h"
#include "game/game_registration.h"

namespace kc {

void registerDebugTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<DebugMenuState, DebugEnabler, DebugSkipButton, DebugResetButton,
                            ToggleObjectOnKeypress, SimulatePlatformInEditor>(registry);
}

}  // namespace kc
