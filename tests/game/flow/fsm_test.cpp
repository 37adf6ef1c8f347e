#include <gtest/gtest.h>

#include "game/flow/fsm.h"

namespace {
enum class S { Zero, A, B };

struct FsmFixture : ::testing::Test {
    eng::Engine engine;
    kc::FSM<S> fsm;
    void frame(float dt) {
        engine.time.deltaTime = dt;  // what the frame would set
    }
};
}  // namespace

TEST_F(FsmFixture, ChangesHappenAtTheUpdateAndTheLastRequestWins) {
    EXPECT_EQ(fsm.currentState, S::Zero);
    EXPECT_EQ(fsm.stateTime, 0);
    EXPECT_FALSE(fsm.hasChangedState());
    frame(0.1f);
    fsm.SetTarget(S::A);
    fsm.SetTarget(S::B);
    S from, to;
    EXPECT_TRUE(fsm.UpdateAndChange(from, to));
    EXPECT_EQ(from, S::Zero);
    EXPECT_EQ(to, S::B);
    EXPECT_EQ(fsm.stateTime, 0);  // no time added on the update of a change
    EXPECT_TRUE(fsm.hasChangedState());
    for (int i = 0; i < 3; ++i) {
        from = to = S::A;
        EXPECT_FALSE(fsm.UpdateAndChange(from, to));
        EXPECT_EQ(from, S::Zero);
        EXPECT_EQ(to, S::Zero);
    }
    EXPECT_NEAR(fsm.stateTime, 0.3f, 1e-6);
    EXPECT_TRUE(fsm.hasChangedState());  // stays true until the next change
    fsm.SetTarget(S::B);                 // re-entering the current state
    EXPECT_TRUE(fsm.UpdateAndChange(from, to));
    EXPECT_EQ(from, S::B);
    EXPECT_EQ(to, S::B);
    EXPECT_EQ(fsm.stateTime, 0);
    EXPECT_FALSE(fsm.hasChangedState());
    frame(0);  // paused
    fsm.UpdateAndChange();
    EXPECT_EQ(fsm.stateTime, 0);
}
