// The frying task: lets the slices below it become ready one at a time, at an interval that
// each flip shortens and that moves toward `cookTimeEnd` as slices are done, measures the
// progress the slices' take sound rises with, and wins the step once every direct child is
// a done slice. It runs before the slices, so a slice taken reads the progress before it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/flow/fsm.h"

namespace kc {

class BananaPiece;

class BananaPieceCounter : public eng::Component {
    KC_COMPONENT_ORDER(BananaPieceCounter, -1)
public:
    enum class State { Uninitialized = 0, Cooking = 1, EfficientCooking = 2, Done = 3 };

    float startDelay = 4;     // seconds before the first unlock
    float cookTimeStart = 5;  // seconds between unlocks while no slice is done
    float cookTimeEnd = 0;    // the interval moves toward this as slices are done
    float timeRemovePerFlip = 0.5f;
    float remainingTime = 0;  // seconds to the next unlock
    int flipCount = 0;        // every slice's flips, as of this frame
    std::vector<eng::Ref<BananaPiece>> pieces;
    std::vector<eng::Ref<BananaPiece>> tempPieces;  // unlock candidates, refilled per unlock
    eng::Ref<BananaPiece> currentPiece;
    FSM<State> fsm;

    static void describe(eng::Fields<BananaPieceCounter>& f);

    float progress() const { return progress_; }
    State state() const { return fsm.currentState; }

    void start() override;
    void update() override;

private:
    void unlockNext(int done);
    float progress_ = 0;
    bool warnedNoStep_ = false;
};

}  // namespace kc

KC_ENUM(kc::BananaPieceCounter::State, {"Uninitialized", 0}, {"Cooking", 1},
        {"EfficientCooking", 2}, {"Done", 3})
