/*
 * Runs the registration function of each kitchen task on one registry, so a single call covers all
 * seven tasks.
 */
#include "game/kitchen/kitchen_registration.h"

#include "game/game_registration.h"

namespace kc {

void registerKitchenTypes(eng::TypeRegistry& registry) {
    registerPeelingTypes(registry);
    registerGratingTypes(registry);
    registerBananaTypes(registry);
    registerTofuTypes(registry);
    registerCabbageTypes(registry);
    registerRollingTypes(registry);
    registerWashingTypes(registry);
}

}  // namespace kc
