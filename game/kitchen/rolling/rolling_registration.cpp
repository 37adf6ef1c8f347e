/*
 * Enters the rolling step's components in the engine's type registry with one call; a new
 * component of this step belongs in the list.
 */
#include "game/kitchen/kitchen_registration.h"
#include "game/kitchen/rolling/move_ingredient.h"
#include "game/kitchen/rolling/roll_over.h"
#include "game/kitchen/rolling/roll_sqweesh_script.h"
#include "game/kitchen/rolling/rolling_demonstration.h"

namespace kc {

void registerRollingTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<MoveIngredient, CheckEndScript, StartZipScript, ZipScript,
                            RollSqweeshScript, RollingDemonstration>(registry);
}

}  // namespace kc
