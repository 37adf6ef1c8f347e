/*
 * Registers the washing scene's component types with the engine's type registry; a new one has to
 * be added to this list.
 */
#include "engine/core/component.h"
#include "game/kitchen/kitchen_registration.h"
#include "game/kitchen/washing/robinette_script.h"
#include "game/kitchen/washing/touch_water.h"
#include "game/kitchen/washing/washing_hints.h"

namespace kc {

void registerWashingTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<RobinetteScript, TouchWater, LoadSceneIfWaterTouched, WashingHints>(
        registry);
}

}  // namespace kc
