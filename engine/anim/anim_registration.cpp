/*
 * Enters the animation components and assets in the given registry, then adds the properties of
 * objects and their transforms to a separate, program-wide table.
 */
#include "engine/anim/anim_registration.h"

#include "engine/anim/animatable.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/playable_director.h"
#include "engine/anim/timeline.h"

namespace eng {

void registerAnimTypes(TypeRegistry& registry) {
    registerComponents<Animator, PlayableDirector>(registry);
    registerAssets<AnimationClip, AnimatorController, TimelineAsset>(registry);
    registerObjectAnimatables();
}

}  // namespace eng
