#include "game/ui/bubble.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace kc {

eng::Animator* Bubble::animator() const {
    return gameObject().getComponentInChildren<eng::Animator>(true);
}

void Bubble::onEnable() {
    timeSinceEnabled = 0;
}

void Bubble::update() {
    timeSinceEnabled += eng::engine().time.unscaledDeltaTime;
    if (eng::Animator* a = animator()) {
        a->setBool("isPresent", !destroy && startDelay <= timeSinceEnabled);
    } else if (!warnedNoAnimator_) {
        warnedNoAnimator_ = true;
        eng::logWarning(describeSelf() + ": no Animator; the bubble cannot pop in or leave");
    }
}

void Bubble::lateUpdate() {
    if (!destroy) return;
    eng::Animator* a = animator();
    // Without an animator, or one that has no "hidden" state, there is no end of the
    // leaving animation to wait for.
    if (a && !a->hasState(0, "hidden") && !warnedNoHidden_) {
        warnedNoHidden_ = true;
        eng::logWarning(describeSelf() + ": the animator has no state \"hidden\"; removed at once");
    }
    if (!a || !a->hasState(0, "hidden") || a->currentStateName() == "hidden")
        eng::engine().destroy(&gameObject());
}

}  // namespace kc
