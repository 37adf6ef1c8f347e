/*
 * Runs the peeling of one carrot as a state machine stepped from update(). Each update picks a
 * target state from the animator or the mask's position, lets the FSM make the change and runs the
 * new state's entry action, and last pulls the mask up to the live peeler. DragLinear moves the
 * peeler; this code reads its position, and the mask alone records how far a side is peeled.
 */
#include "game/kitchen/peeling/carotte_state.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody2d.h"
#include "game/flow/step_state.h"
#include "game/kitchen/peeling/drag_linear.h"
#include "game/kitchen/peeling/linear_range.h"
#include "game/ui/cursor_markers.h"
#include "game/ui/task_message_sequence.h"

namespace kc {

void CarotteState::describe(eng::Fields<CarotteState>& f) {
    KC_FIELDS(f, myAnimator, maskObj, peelerTemplate, tasks);
    KC_STATE(f, peelerObj);
}

void CarotteState::start() {
    // Without these the carrot can never be peeled: say which is missing.
    const char* missing = nullptr;
    // The first missing reference is the one reported. `tasks` is not tested, because update()
    // works without it.
    if (!myAnimator)
        missing = "field \"myAnimator\" names no Animator";
    else if (!maskObj)
        missing = "field \"maskObj\" names no object";
    else if (!peelerTemplate)
        missing = "field \"peelerTemplate\" names no template";
    else if (!gameObject().getComponent<LinearRange>() ||
             !gameObject().getComponent<LinearRangeLimits>())
        missing = "its object has no LinearRange and LinearRangeLimits";
    if (missing) eng::logWarning(describeSelf() + ": " + missing + "; the carrot cannot be peeled");
}

// Without an animator this is false, so a state that waits for an animation goes on waiting.
bool CarotteState::animatorIn(const char* state) const {
    return myAnimator && myAnimator->currentStateName(0) == state;
}

float CarotteState::maskPos(const LinearRange& r) const {
    return r.WorldToLinearPos(maskObj->transform().position());
}

void CarotteState::update() {
    const auto* r = gameObject().getComponent<LinearRange>();
    const auto* lim = gameObject().getComponent<LinearRangeLimits>();
    if (!r || !lim || !maskObj) return;

    switch (fsm.currentState) {
        case State::Uninitialized:
            fsm.SetTarget(State::WaitingForEnter);
            break;
        case State::WaitingForEnter:
            if (animatorIn("idle_front")) fsm.SetTarget(State::FirstSide);
            break;
        case State::FirstSide: {
            // With min = 0 and max = 1, the hint is finished once the mask passes 0.0001, and the
            // side ends at 0.9999.
            const float m = maskPos(*r);
            if (m > lim->min + kAtEnd && tasks) tasks->FinishTask(0);
            if (m >= lim->max - kAtEnd) fsm.SetTarget(State::ChangingSide);
            break;
        }
        case State::ChangingSide:
            // The mask still stands at the end of the first side. Left there, it would make
            // SecondSide count as peeled at its first check.
            ResetMask();
            if (animatorIn("idle_back")) fsm.SetTarget(State::SecondSide);
            break;
        case State::SecondSide:
            if (maskPos(*r) >= lim->max - kAtEnd) fsm.SetTarget(State::Leaving);
            break;
        case State::Leaving:
            if (animatorIn("left")) fsm.SetTarget(State::Left);
            break;
        case State::Left:
            break;
    }

    State from{}, to{};
    if (fsm.UpdateAndChange(from, to)) {
        // The peeler of a side is always thrown before the next side makes its own.
        if (from == State::FirstSide || from == State::SecondSide) DestroyPeeler();
        enter(to);
    }

    // Taking the larger position keeps a peeled stretch bare when the peeler is pulled back:
    // peeler at 0.4 and mask at 0.6 leaves the mask at 0.6.
    if (peelerObj) {
        const float peeler = r->WorldToLinearPos(peelerObj->transform().position());
        maskObj->transform().setPosition(r->LinearToWorldPos(std::max(peeler, maskPos(*r))));
    }
}

void CarotteState::enter(State to) {
    switch (to) {
        case State::FirstSide:
        case State::SecondSide:
            CreatePeeler();
            break;
        case State::ChangingSide:
            if (myAnimator) myAnimator->setTrigger("turn");
            break;
        case State::Leaving:
            if (myAnimator) myAnimator->setTrigger("finish");
            break;
        case State::WaitingForEnter:
            // The scene may have left the mask anywhere, and FirstSide reads its progress from the
            // mask, so it has to begin at min.
            ResetMask();
            break;
        case State::Left:
            if (auto* finish = gameObject().getComponent<FinishState>()) finish->isFinished = true;
            break;
        case State::Uninitialized:
            break;
    }
}

void CarotteState::ResetMask() {
    const auto* r = gameObject().getComponent<LinearRange>();
    const auto* lim = gameObject().getComponent<LinearRangeLimits>();
    if (!r || !lim || !maskObj) return;
    maskObj->transform().setPosition(r->LinearToWorldPos(lim->min));
}

void CarotteState::CreatePeeler() {
    if (peelerObj) throw eng::Error("Peeler already exists");
    const auto* r = gameObject().getComponent<LinearRange>();
    const auto* lim = gameObject().getComponent<LinearRangeLimits>();
    if (!r || !lim || !peelerTemplate) return;
    eng::GameObject* peeler = eng::engine().instantiate(
        *peelerTemplate, r->LinearToWorldPos(lim->min), transform().rotation(), &gameObject());
    peelerObj = peeler;
    // Until this is set, DragLinear::range() returns null and the copy neither follows the pointer
    // nor glides.
    if (auto* drag = peeler->getComponent<DragLinear>()) drag->linearRangeObj = &gameObject();
}

void CarotteState::DestroyPeeler() {
    eng::GameObject* peeler = peelerObj.get();
    if (!peeler) return;
    if (auto* cursor = peeler->getComponent<CursorGrab>()) cursor->setEnabled(false);
    auto* drag = peeler->getComponent<DragLinear>();
    auto* body = peeler->getComponent<eng::Rigidbody2D>();
    if (body) {
        body->setIsKinematic(false);
        const LinearRange* range = drag && drag->linearRangeObj
                                       ? drag->linearRangeObj->getComponent<LinearRange>()
                                       : nullptr;
        // The velocity has to be read before the drag is disabled below, because its onDisable()
        // sets it to zero. It is a speed along the line: 3 on a carrot turned by 90 degrees throws
        // the peeler at (0, 3).
        if (range && drag) body->setVelocity(range->LinearToWorldDirection(drag->velocity));
    }
    // An enabled drag would go on putting the peeler back on the line and resetting its tilt,
    // against the physics.
    if (drag) drag->setEnabled(false);
    // The sign of the quaternion's z gives the side of the tilt: -0.1 gets a torque of +200, while
    // 0 or more gets -200.
    if (body)
        body->addTorque(peeler->transform().localRotation().z < 0 ? kThrowTorque : -kThrowTorque);
    startSequence(DestroyObjDelayed(peeler));
    // Cleared now and not when the object is destroyed, so that CreatePeeler() can make the next
    // one and the mask stops following the thrown one.
    peelerObj = nullptr;
}

eng::Sequence CarotteState::DestroyObjDelayed(eng::Ref<eng::GameObject> obj) {
    co_await eng::waitSeconds(kThrownPeelerLife);
    // The peeler may have been destroyed during the wait; the Ref is then empty.
    if (obj) eng::engine().destroy(obj.get());
}

}  // namespace kc
