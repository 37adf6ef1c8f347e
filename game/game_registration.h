// The game's component and asset types, one register function per game folder, all added by
// registerGameTypes.
#pragma once

#include "engine/core/type_info.h"

namespace kc {

void registerGameTypes(eng::TypeRegistry& registry);

void registerFlowTypes(eng::TypeRegistry& registry);
void registerUiTypes(eng::TypeRegistry& registry);
void registerCharacterTypes(eng::TypeRegistry& registry);
void registerCameraTypes(eng::TypeRegistry& registry);
void registerKitchenTypes(eng::TypeRegistry& registry);
void registerMusicTypes(eng::TypeRegistry& registry);
void registerSoundTypes(eng::TypeRegistry& registry);
void registerEndingTypes(eng::TypeRegistry& registry);
void registerDonationTypes(eng::TypeRegistry& registry);
void registerDebugTypes(eng::TypeRegistry& registry);
/// The parents' corner and its settings (game/parents).
void registerParentsTypes(eng::TypeRegistry& registry);
/// The kitchen clock's display components (game/ui/clock), added by registerUiTypes.
void registerClockTypes(eng::TypeRegistry& registry);

}  // namespace kc
