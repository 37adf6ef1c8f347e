// One carrot to peel, both sides. The carrot comes in by its own animation; on "idle_front" a
// peeler is made at the start of the carrot's line, and the reveal mask (`maskObj`) follows
// it forward, never back. When the mask reaches the end the peeler is thrown off, the carrot
// turns ("turn" → "idle_back") and a fresh peeler peels the second side; then the carrot
// leaves ("finish" → "left") and the object's FinishState is set. Hint 0 of `tasks` is
// finished as soon as peeling has begun.
//
// The carrot object carries this, its LinearRange and LinearRangeLimits, a FinishState and
// the animator. The peeler is a child of the carrot while it lives; a thrown peeler is
// destroyed two seconds of game time later.
#pragma once

#include "engine/core/component.h"
#include "game/flow/fsm.h"

namespace eng {
class Animator;
}

namespace kc {

class TaskMessageSequence;
class LinearRange;
class LinearRangeLimits;

class CarotteState : public eng::Component {
    KC_COMPONENT(CarotteState)
public:
    enum class State {
        Uninitialized = 0,
        FirstSide = 1,
        SecondSide = 2,
        Leaving = 3,
        ChangingSide = 4,
        WaitingForEnter = 5,
        Left = 6
    };
    /// Seconds of game time a thrown peeler flies before it is destroyed.
    static constexpr float kThrownPeelerLife = 2;
    /// Torque given to a thrown peeler, against its tilt.
    static constexpr float kThrowTorque = 200;
    /// Line units within which the mask counts as at an end. Positions go to world space
    /// and back each frame, and that rounding alone must not start or end peeling.
    static constexpr float kAtEnd = 1e-4f;

    eng::Ref<eng::Animator> myAnimator;
    eng::Ref<eng::GameObject> maskObj;         // its linear position: how far the side is peeled
    eng::Ref<eng::GameObject> peelerTemplate;  // copied for each side
    eng::Ref<eng::GameObject> peelerObj;       // the live peeler, or none
    FSM<State> fsm;
    eng::Ref<TaskMessageSequence> tasks;

    static void describe(eng::Fields<CarotteState>& f);

    /// Puts the mask back at the start of the line.
    void ResetMask();
    /// Makes a peeler at the start of the line, as the carrot's child. Throws "Peeler
    /// already exists" when one lives.
    void CreatePeeler();
    /// Throws the live peeler off with its last speed and a spin; nothing without one.
    void DestroyPeeler();
    eng::Sequence DestroyObjDelayed(eng::Ref<eng::GameObject> obj);

    /// Warns, naming the field, when the carrot cannot be peeled for want of a reference.
    void start() override;
    void update() override;

private:
    void enter(State to);
    bool animatorIn(const char* state) const;
    float maskPos(const LinearRange& r) const;
};

}  // namespace kc

KC_ENUM(kc::CarotteState::State, {"Uninitialized", 0}, {"FirstSide", 1}, {"SecondSide", 2},
        {"Leaving", 3}, {"ChangingSide", 4}, {"WaitingForEnter", 5}, {"Left", 6})
