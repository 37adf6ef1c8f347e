/*
 * Enters the peeling step's components in the engine's type registry with a single call, so a new
 * peeling component has to join this list to be registered with them.
 */
#include "engine/core/component.h"
#include "game/kitchen/kitchen_registration.h"
#include "game/kitchen/peeling/carotte_state.h"
#include "game/kitchen/peeling/drag_linear.h"
#include "game/kitchen/peeling/epluchures.h"
#include "game/kitchen/peeling/linear_range.h"
#include "game/kitchen/peeling/peeler_demonstration.h"

namespace kc {

void registerPeelingTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<LinearRange, LinearRangeLimits, DragLinear, CarotteState,
                            EpluchuresInstantiator, Epluchures, PeelerDemonstration>(registry);
}

}  // namespace kc
