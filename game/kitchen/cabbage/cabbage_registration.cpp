/*
 * Hands the cabbage step's component types to the registry in one call: leaves, the cabbage
 * itself, the hand demonstration and press sound.
 */
#include "game/kitchen/cabbage/chou_move_script.h"
#include "game/kitchen/cabbage/front_leaf_demonstration.h"
#include "game/kitchen/cabbage/leaf.h"
#include "game/kitchen/cabbage/press_sound.h"
#include "game/kitchen/kitchen_registration.h"

namespace kc {

void registerCabbageTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<Leaf, ChouMoveScript, FrontLeafDemonstration, PressSound>(registry);
}

}  // namespace kc
