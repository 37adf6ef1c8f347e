/*
 * Paces the frying task. Every update recounts done slices and flips from the slices themselves,
 * then the state machine waits out the start delay, counts down to the next unlock and finishes
 * when the done count equals the child count. An unlock only sets a flag on one slice; the slice
 * changes its own state when it next updates.
 */
#include "game/kitchen/banana/banana_piece_counter.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/flow/step_state.h"
#include "game/kitchen/banana/banana_piece.h"

namespace kc {

void BananaPieceCounter::describe(eng::Fields<BananaPieceCounter>& f) {
    KC_FIELDS(f, startDelay, cookTimeStart, cookTimeEnd, timeRemovePerFlip);
    KC_STATE(f, remainingTime, flipCount, currentPiece);
    f.state("progress", &BananaPieceCounter::progress_);
}

// The slices are collected once, so one added later is not counted as done or unlocked. Taken
// slices stay in the list, which keeps their flips and done state in the totals.
void BananaPieceCounter::start() {
    std::vector<BananaPiece*> found;
    gameObject().getComponentsInChildren(found);
    pieces.assign(found.begin(), found.end());
    tempPieces.reserve(pieces.size());
    if (pieces.size() != gameObject().childCount())
        eng::logWarning(describeSelf() + ": " + std::to_string(gameObject().childCount()) +
                        " children but " + std::to_string(pieces.size()) +
                        " slices; the step ends only when every child is a done slice");
}

void BananaPieceCounter::update() {
    int done = 0, flips = 0;
    for (const auto& p : pieces)
        if (const BananaPiece* piece = p.get()) {
            done += piece->isDone();
            flips += piece->flipCount;
        }
    // The last total is kept so that only flips made since the previous frame shorten the wait.
    const int previous = flipCount;
    flipCount = flips;
    const int children = int(gameObject().childCount());
    progress_ = children > 0 ? float(done) / float(children) : 0;

    switch (fsm.currentState) {
        case State::Uninitialized:
            if (fsm.stateTime > startDelay) fsm.SetTarget(State::Cooking);
            break;
        case State::Cooking:
            if (children == done) {
                fsm.SetTarget(State::Done);
                break;
            }
            // Two new flips at the default 0.5 take a full second off, on top of the frame's time.
            remainingTime -=
                eng::engine().time.deltaTime + timeRemovePerFlip * float(flipCount - previous);
            // No slice has been picked when cooking begins, so the first unlock comes at once,
            // without an interval after the start delay.
            if (remainingTime <= 0 || !currentPiece) unlockNext(done);
            break;
        case State::EfficientCooking:
        case State::Done:
            break;
    }

    State from, to;
    if (fsm.UpdateAndChange(from, to) && to == State::Done) {
        if (StepState* step = StepState::instance.get())
            step->success = true;
        else if (!warnedNoStep_) {
            warnedNoStep_ = true;
            eng::logWarning(describeSelf() + ": every slice is done but no step state is open");
        }
    }
}

// Picks a random slice that is cooking and not yet unlocked; one in mid-flip is passed over. With
// no candidate remainingTime is left as it is.
void BananaPieceCounter::unlockNext(int done) {
    tempPieces.clear();
    for (const auto& p : pieces)
        if (BananaPiece* piece = p.get();
            piece && piece->state() == BananaPiece::State::Cooking && !piece->unlockFinishCooking)
            tempPieces.push_back(p);
    if (tempPieces.empty()) return;  // tried again next frame
    BananaPiece* next = tempPieces[eng::engine().random.range(0, int(tempPieces.size()))].get();
    currentPiece = next;
    next->unlockFinishCooking = true;
    // The factor 0.5 means the interval gets at most halfway to cookTimeEnd. With the defaults of
    // 5 and 0 and four of eight slices done, share is 0.25 and the wait 3.75 s. The division is
    // sound because a candidate was found, so pieces is not empty.
    const float share = std::clamp(0.5f * float(done) / float(pieces.size()), 0.0f, 1.0f);
    remainingTime = cookTimeStart + share * (cookTimeEnd - cookTimeStart);
}

}  // namespace kc
