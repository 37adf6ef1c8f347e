// The small state machine that stateful components embed as `fsm`, over their own State
// enumeration. The owner decides transitions in its update and calls updateAndChange()
// once per update; a change requested any number of times in an update happens there.
#pragma once

#include <type_traits>

#include "engine/core/engine.h"

namespace kc {

template <class T>
struct FSM {
    static_assert(std::is_enum_v<T>, "FSM<T> runs over an enumeration");

    T currentState{};
    float stateTime = 0;  // seconds in currentState, in scaled time

    T prevState() const { return prevState_; }
    /// True when the last carried-out change went to a different state.
    bool hasChangedState() const { return prevState_ != currentState; }

    /// Requests a change; the last request before updateAndChange() wins.
    void SetTarget(T state) {
        targetState_ = state;
        isChangeRequested_ = true;
    }

    /// Carries out a requested change (stateTime restarts at 0) or adds this update's delta
    /// time to stateTime. Reports the change in `from` and `to` (both zero without one).
    bool UpdateAndChange(T& from, T& to) {
        if (isChangeRequested_) {
            from = currentState;
            to = targetState_;
            stateTime = 0;
            prevState_ = currentState;
            isChangeRequested_ = false;
            currentState = targetState_;
            return true;
        }
        from = T{};
        to = T{};
        UpdateState(eng::engine().time.deltaTime);
        return false;
    }
    bool UpdateAndChange() {
        T from, to;
        return UpdateAndChange(from, to);
    }

private:
    void UpdateState(float dt) { stateTime += dt; }

    T prevState_{};
    T targetState_{};
    bool isChangeRequested_ = false;
};

}  // namespace kc
