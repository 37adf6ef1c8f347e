/*
 * Drives the state machine with hand-set frame times to check when a requested change takes
 * effect, what each update reports and how the time in a state is counted.
 */
#include <gtest/gtest.h>

#include "game/flow/fsm.h"

namespace {
enum class FsmPhase { Zero, A, B };

struct FsmFixture : ::testing::Test {
    eng::Engine engine;
    kc::FSM<FsmPhase> fsm;
    void frame(float dt) {
        // No engine frame runs; the value stays set, so each later update counts the same step
        // again.
        engine.time.deltaTime = dt;  // what the frame would set
    }
};

TEST_F(FsmFixture, ChangesHappenAtTheUpdateAndTheLastRequestWins) {
    EXPECT_EQ(fsm.currentState, FsmPhase::Zero);
    EXPECT_EQ(fsm.stateTime, 0);
    EXPECT_FALSE(fsm.hasChangedState());
    frame(0.1f);
    fsm.SetTarget(FsmPhase::A);
    fsm.SetTarget(FsmPhase::B);
    FsmPhase from, to;
    EXPECT_TRUE(fsm.UpdateAndChange(from, to));
    EXPECT_EQ(from, FsmPhase::Zero);
    EXPECT_EQ(to, FsmPhase::B);
    EXPECT_EQ(fsm.stateTime, 0);  // no time added on the update of a change
    EXPECT_TRUE(fsm.hasChangedState());
    for (int i = 0; i < 3; ++i) {
        // Preset to a value that is not expected, to show that an update without a change still
        // overwrites both with Zero.
        from = to = FsmPhase::A;
        EXPECT_FALSE(fsm.UpdateAndChange(from, to));
        EXPECT_EQ(from, FsmPhase::Zero);
        EXPECT_EQ(to, FsmPhase::Zero);
    }
    EXPECT_NEAR(fsm.stateTime, 0.3f, 1e-6);
    EXPECT_TRUE(fsm.hasChangedState());  // stays true until the next change
    fsm.SetTarget(FsmPhase::B);          // re-entering the current state
    EXPECT_TRUE(fsm.UpdateAndChange(from, to));
    EXPECT_EQ(from, FsmPhase::B);
    EXPECT_EQ(to, FsmPhase::B);
    EXPECT_EQ(fsm.stateTime, 0);
    // Re-entry restarts the time and reports a change, yet this is false because both states are
    // B.
    EXPECT_FALSE(fsm.hasChangedState());
    frame(0);  // paused
    fsm.UpdateAndChange();
    EXPECT_EQ(fsm.stateTime, 0);
}

}  // namespace
