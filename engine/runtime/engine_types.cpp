/*
 * Fills one registry with the engine's physics, animation, audio and render types; the Runtime
 * constructor calls it before registering the game's own types.
 */
#include "engine/anim/anim_registration.h"
#include "engine/audio/audio_registration.h"
#include "engine/core/type_info.h"
#include "engine/physics/physics_registration.h"
#include "engine/render/render_registration.h"
#include "engine/runtime/runtime.h"

namespace eng {

void registerEngineTypes(TypeRegistry& registry) {
    registerPhysicsTypes(registry);
    registerAnimTypes(registry);
    registerAudioTypes(registry);
    registerRenderTypes(registry);
}

}  // namespace eng
