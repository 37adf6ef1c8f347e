// A clip bound to an object hierarchy: each curve knows the object or component it drives.
// Bindings hold weak references, so a target that goes away is skipped. They are made once
// (Animator::rebind() makes them again after the hierarchy changed); applying a bound clip
// allocates nothing.
#pragma once

#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace eng {

class BoundClip {
public:
    /// Binds `clip` below `root`. Curves whose object or component is missing are left out,
    /// with a warning once per clip and curve.
    void bind(const AnimationClip& clip, GameObject& root);
    const AnimationClip* clip() const { return clip_; }

    /// Writes the values at `time` seconds of the clip. With `weight` below 1 numbers move
    /// that share of the way from their current value; bools and texts switch at 0.5.
    void apply(float time, float weight = 1);

private:
    struct Target {
        const AnimationCurve* curve;
        Ref<Object> alive;
        void* target;  // GameObject* or Component*, as the property expects
        int hint = 0;
    };
    const AnimationClip* clip_ = nullptr;
    std::vector<Target> targets_;
};

}  // namespace eng
