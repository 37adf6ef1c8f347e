// One speech bubble on screen: it pops in after its start delay and, once told to leave
// (`destroy`), plays its leaving animation and removes its object when the animator has
// reached the state "hidden". Runs on unscaled time, so bubbles move while the game is
// paused (the pause dialog is made of them).
//
// Drives the first Animator on its object or among its children through the bool
// "isPresent"; the animator should run in UnscaledTime mode as well.
#pragma once

#include "engine/core/component.h"

namespace eng {
class Animator;
}

namespace kc {

class Bubble : public eng::Component {
    KC_COMPONENT(Bubble)
public:
    /// The bubble is leaving; it takes no clicks from now on.
    bool destroy = false;
    /// Unscaled seconds to wait before appearing (buttons get theirs from the manager).
    float startDelay = 0;
    /// Unscaled seconds since the component was last enabled.
    float timeSinceEnabled = 0;

    static void describe(eng::Fields<Bubble>& f) { KC_FIELDS(f, startDelay); }

    void onEnable() override;
    void update() override;
    void lateUpdate() override;

private:
    eng::Animator* animator() const;
    bool warnedNoAnimator_ = false;
    bool warnedNoHidden_ = false;
};

}  // namespace kc
