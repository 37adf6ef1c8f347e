/*
 * Hands the component types of the grating step to the engine's type registry in one call.
 * registerKitchenTypes() calls it beside the other kitchen tasks, so a new component of this step
 * belongs in the list below.
 */
#include "engine/core/component.h"
#include "game/kitchen/grating/carotte_demo_path.h"
#include "game/kitchen/grating/carotte_grab.h"
#include "game/kitchen/grating/carotte_looks.h"
#include "game/kitchen/grating/grate_carrot.h"
#include "game/kitchen/grating/grater.h"
#include "game/kitchen/grating/grater_carotte_state.h"
#include "game/kitchen/grating/screen_edge_wall.h"
#include "game/kitchen/kitchen_registration.h"

namespace kc {

void registerGratingTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<GrateCarrot, GraterCarotteState, CarotteGrab, Grater, CarotteCollider,
                            CarotteEnd, CarotteAnimation, CarotteParticles, CarotteRotationVisual,
                            CarotteDemoPath, ScreenEdgeWall>(registry);
}

}  // namespace kc
