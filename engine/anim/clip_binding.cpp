/*
 * Connects a clip's curves to live objects and writes sampled values to them. bind resolves each
 * curve's object path and property once, and apply then walks the resolved targets without looking
 * anything up.
 */
#include "engine/anim/clip_binding.h"

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace eng {

// The targets point into clip.curves, so the clip must outlive the binding and its curves must not
// be moved.
void BoundClip::bind(const AnimationClip& clip, GameObject& root) {
    clip_ = &clip;
    targets_.clear();
    targets_.reserve(clip.curves.size());
    for (const AnimationCurve& c : clip.curves) {
        GameObject* obj = c.objectPath.empty() ? &root : root.find(c.objectPath);
        const AnimatableProperty* p = c.property.property;
        void* target = obj && p ? animatableTarget(*p, *obj) : nullptr;
        if (!target) {
            if (clip.firstWarning("curve " + c.path))
                logWarning("Animation '" + clip.name + "' on '" + root.path() + "': " +
                           (obj ? "'" + obj->path() + "' has no " + p->component
                                : "no object '" + c.objectPath + "' below it") +
                           " for the curve '" + c.path + "'; the curve is left out");
            continue;
        }
        // A void pointer must be cast back to the type it was made from before going up to Object,
        // as the base may lie at another address.
        Object* alive = p->component.empty()
                            ? static_cast<Object*>(static_cast<GameObject*>(target))
                            : static_cast<Object*>(static_cast<Component*>(target));
        targets_.push_back({&c, alive, target, 0});
    }
}

void BoundClip::apply(float time, float weight) {
    if (weight <= 0) return;
    for (Target& t : targets_) {
        if (!t.alive) continue;
        const AnimationCurve& c = *t.curve;
        const AnimatableProperty& p = *c.property.property;
        switch (p.kind) {
            case PropertyKind::Float: {
                float v = c.sample(time, t.hint);
                // Blends from the value the property has now, so layers must be applied in order:
                // at weight 0.25 a current 2 and a sampled 10 give 4.
                if (weight < 1 && p.get) v = lerp(p.get(t.target, c.property.parameter), v, weight);
                p.set(t.target, c.property.parameter, v);
                break;
            }
            case PropertyKind::Bool:
                if (weight >= 0.5f) p.set(t.target, c.property.parameter, c.sample(time, t.hint));
                break;
            case PropertyKind::Text:
                if (weight >= 0.5f && p.setText)
                    p.setText(t.target, c.property.parameter, c.textAt(time, t.hint));
                break;
        }
    }
}

}  // namespace eng
