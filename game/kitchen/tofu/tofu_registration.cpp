/*
 * Registers the component types of the tofu step with the engine's type registry in one call; a
 * new component of this step has to join the list.
 */
#include "game/kitchen/kitchen_registration.h"
#include "game/kitchen/tofu/cut_scene_manager.h"
#include "game/kitchen/tofu/move_knife.h"
#include "game/kitchen/tofu/renew_tofu_script.h"
#include "game/kitchen/tofu/tofu_cut_demonstration.h"
#include "game/kitchen/tofu/tofu_touch_precut.h"
#include "game/kitchen/tofu/tofu_touch_script.h"

namespace kc {

void registerTofuTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<TofuTouchScript, MoveKnife, TofuTouchPrecut, renew_tofu_script,
                            CutSceneManager, TofuCutDemonstration>(registry);
}

}  // namespace kc
