// The squashing finger's trip, the beasts' quiet once touched, and the group's win.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "game/characters/beast_script.h"
#include "game/flow/step_state.h"
#include "tests/game/characters/character_world.h"

using Finger = kc::BeastScript::FingerState;

namespace {

// Fixture on the beasts scene, whose beasts are looked up by path under "Beasts/". Nothing checks
// the lookup, so a name absent from the scene crashes rather than fails.
struct Beasts : test::CharacterWorld {
    Beasts() : CharacterWorld("beasts.json") {}
    kc::BeastScript& beast(const char* name) {
        return *engine.find(std::string("Beasts/") + name)->getComponent<kc::BeastScript>();
    }
    void tap(float x, float y) {
        touch(0, eng::TouchPhase::Began, px(x, y));
        touch(0, eng::TouchPhase::Ended, px(x, y));
    }
    /// Seconds of frames until the beast's finger reaches `state`, at most `limit`.
    double until(kc::BeastScript& b, Finger state, double limit = 5) {
        double t = 0;
        while (b.fingerState != state && t < limit) frame(), t += kFrame;
        // The state is tested before each frame, so a beast already in it returns 0. A timeout
        // returns about `limit` and raises no failure; callers that drop the value rely on the
        // expectations after it.
        return t;
    }
};

}  // namespace

TEST(Beast, TheFingerReachesABeastTenUnitsAwayInHalfASecondAndGoesBackAsFast) {
    Beasts w;
    kc::BeastScript& a = w.beast("A");
    // Still beasts: the test times the finger, not the hops.
    for (const char* n : {"A", "B", "C"}) w.beast(n).continueJump = false;
    w.frames(1);
    const eng::Vec3 at = a.transform().position();
    w.tap(at.x, at.y);
    EXPECT_EQ(a.fingerState, Finger::go_up);
    EXPECT_TRUE(a.finger->activeSelf());
    // until() counts only the frames it runs itself, after the tap, hence one frame less than the
    // half second.
    EXPECT_NEAR(w.until(a, Finger::smash), 0.5 - test::CharacterWorld::kFrame, 0.03);
    EXPECT_TRUE(a.isDead);
    EXPECT_EQ(w.countEvents("sound.play", "squish"), 1u);
    w.until(a, Finger::godown);
    // Timed from the start of `godown`, so the time spent in `smash` is left out.
    EXPECT_NEAR(w.until(a, Finger::nothing), 0.5, 0.03);
    EXPECT_FALSE(a.finger->activeSelf());
    // A squashed beast takes no more touches.
    w.tap(at.x, at.y);
    EXPECT_EQ(a.fingerState, Finger::nothing);
}

TEST(Beast, ATouchedBeastNeverHopsOrWavesAgain) {
    Beasts w;
    kc::BeastScript& b = w.beast("B");
    const eng::Vec3 at = b.transform().position();
    w.tap(at.x, at.y);
    ASSERT_FALSE(b.continueJump);
    ASSERT_FALSE(b.continueHello);
    const eng::Vec3 squashedAt = b.transform().position();
    w.frames(int(8 / test::CharacterWorld::kFrame));  // longer than any wait
    EXPECT_EQ(b.transform().position(), squashedAt);
    EXPECT_NE(b.beastAnim->currentStateName(), "hop");
    EXPECT_NE(b.beastAnim->currentStateName(), "hello");
}

TEST(Beast, TheStepIsWonInTheFrameTheLastFingerArrives) {
    Beasts w;
    // Standing beasts keep the positions read below valid for their taps.
    for (const char* n : {"A", "B", "C"}) w.beast(n).continueJump = false;
    w.frames(1);
    for (const char* n : {"A", "B"}) {
        const eng::Vec3 at = w.beast(n).transform().position();
        w.tap(at.x, at.y);
        w.until(w.beast(n), Finger::smash);
    }
    EXPECT_FALSE(kc::StepState::instance->success);
    kc::BeastScript& c = w.beast("C");
    const eng::Vec3 at = c.transform().position();
    w.tap(at.x, at.y);
    // Success is checked before every frame and no frame runs after the loop, so the frame that
    // sets `isDead` must be the one that wins the step.
    while (!c.isDead) {
        EXPECT_FALSE(kc::StepState::instance->success);
        w.frame();
    }
    EXPECT_TRUE(kc::StepState::instance->success);
    EXPECT_EQ(c.fingerState, Finger::smash);  // before it withdraws
}
