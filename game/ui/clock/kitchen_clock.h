// The kitchen clock on the interface: six small display components, each on one part of the
// clock (the face's fill, the hand, the clock's animator, a small clock's animator). None
// keeps state: each frame each reads the game's time used (GameState::timeProgress, 0 to 1)
// or a few game flags and writes one display value. The clock's movements are animations
// driven by the parameters below ("isIn", "hurry", "hurryUp", "endReached").
#pragma once

#include "engine/core/component.h"

namespace kc {

/// The face's radial fill: full at the start of a game, empty when the time has run out.
class ClockFill : public eng::Component {
    KC_COMPONENT(ClockFill)
public:
    static void describe(eng::Fields<ClockFill>&) {}
    void update() override;
};

/// The hand: one full turn about the view axis over the game.
class ClockCursor : public eng::Component {
    KC_COMPONENT(ClockCursor)
public:
    static void describe(eng::Fields<ClockCursor>&) {}
    void update() override;
};

/// Animator float "hurry": the time used, 0 to 1.
class ClockHurryUp : public eng::Component {
    KC_COMPONENT(ClockHurryUp)
public:
    static void describe(eng::Fields<ClockHurryUp>&) {}
    void update() override;
};

/// Animator bool "hurryUp": more than kThreshold of the time is used.
class SmallClockHurryUp : public eng::Component {
    KC_COMPONENT(SmallClockHurryUp)
public:
    /// Exactly this, not two thirds: 0.666 still reads calm.
    static constexpr float kThreshold = 0.666f;
    static void describe(eng::Fields<SmallClockHurryUp>&) {}
    void update() override;
};

/// Animator bool "endReached": the time has run out (the clock rings).
class SetClockEndReachedAnimation : public eng::Component {
    KC_COMPONENT(SetClockEndReachedAnimation)
public:
    static void describe(eng::Fields<SetClockEndReachedAnimation>&) {}
    void update() override;
};

/// Animator bool "isIn": the clock is on screen while a game runs, unpaused, the step is not
/// won and the time ran out less than kOvertimeShown seconds ago. Without a step state (a
/// scene switch, a scene that is no step) the value stays as it was.
class ClockEnterWhenGameRunning : public eng::Component {
    KC_COMPONENT(ClockEnterWhenGameRunning)
public:
    static constexpr float kOvertimeShown = 0.5f;
    static void describe(eng::Fields<ClockEnterWhenGameRunning>&) {}
    void update() override;
};

/// On the clock's root: in calm play (the parents' corner) the whole clock stays out of the
/// scene, its ticking and ring with it, for children whom the clock upsets.
class HideClockInCalmPlay : public eng::Component {
    KC_COMPONENT(HideClockInCalmPlay)
public:
    static void describe(eng::Fields<HideClockInCalmPlay>&) {}
    void awake() override;
};

}  // namespace kc
