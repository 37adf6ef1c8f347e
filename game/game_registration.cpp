/*
 * Fills the type registry by calling one register function per game folder; a folder left out of
 * this list would leave its types unregistered.
 */
#include "game/game_registration.h"

namespace kc {

void registerGameTypes(eng::TypeRegistry& registry) {
    registerFlowTypes(registry);
    registerUiTypes(registry);
    registerCharacterTypes(registry);
    registerCameraTypes(registry);
    registerKitchenTypes(registry);
    registerMusicTypes(registry);
    registerSoundTypes(registry);
    registerEndingTypes(registry);
    registerDonationTypes(registry);
    registerDebugTypes(registry);
    registerParentsTypes(registry);
}

}  // namespace kc
