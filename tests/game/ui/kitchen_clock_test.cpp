// The kitchen clock on the interface (the game's own template) over a step: what it shows
// for a share of the time used, and when it is in.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/render/ui_graphics.h"
#include "game/sound/tool_sounds.h"
#include "tests/game/flow/step_world.h"

namespace {

struct ClockWorld : test::StepWorld {
    ClockWorld() : StepWorld(1000) {
        std::string scene = stepScene(false);
        scene.insert(scene.rfind(']'), R"(, { "template": "templates/kitchen_clock.json" })");
        write("step_carotte_peel.json", scene);
        gs().StartGame();
        open("step_carotte_peel");
    }
    eng::GameObject& clock() {
        return *object("Kitchen Clock Canvas")->find("SafeZone/Picture/Kitchen Clock");
    }
    eng::Animator& anim() { return *clock().getComponent<eng::Animator>(); }
    float fill() { return clock().find("Body/Fill")->getComponent<eng::ui::Image>()->fillAmount; }
    float handTurn() {
        return clock().find("Body/Hand")->transform().localRotation().turnDegrees();
    }
    /// Shows `share` of the time used: paused, so that no time passes while it is read.
    void showShare(float share) {
        gs().isPaused = true;
        frames(1);  // the time scale is 0 from the next frame
        gs().currentTimePassed = share * gs().maxTime;
        frames(1);
    }
};

}  // namespace

TEST(KitchenClock, ShowsTheShareOfTimeUsed) {
    ClockWorld w;
    struct Case {
        float share;
        float fill, turn;
        bool hurryUp, endReached;
    };
    // The hand turns counter-clockwise, along the edge of the emptying face.
    const Case cases[] = {
        {0, 1, 0, false, false},
        {0.25f, 0.75f, 90, false, false},
        {0.666f, 0.334f, 239.76f, false, false},
        {0.667f, 0.333f, 240.12f, true, false},
        {1, 0, 0, true, true},
        {1.5f, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        w.showShare(c.share);
        EXPECT_NEAR(w.fill(), c.fill, 1e-4f);
        // One full turn at the end: 360 degrees is the turn of 0.
        EXPECT_NEAR(std::remainder(w.handTurn() - c.turn, 360.0f), 0, 0.01f);
        EXPECT_NEAR(w.anim().getFloat("hurry"), std::min(c.share, 1.0f), 1e-6f);
        EXPECT_EQ(w.anim().getBool("hurryUp"), c.hurryUp);
        EXPECT_EQ(w.anim().getBool("endReached"), c.endReached);
    }
}

TEST(KitchenClock, IsInWhileTheGameRunsAndOutWhenPausedWonOrHalfASecondIntoOvertime) {
    ClockWorld w;
    EXPECT_TRUE(w.anim().getBool("isIn"));
    w.gs().isPaused = true;
    w.frames(1);
    EXPECT_FALSE(w.anim().getBool("isIn")) << "out at once in pause";
    w.gs().isPaused = false;
    w.frames(1);
    EXPECT_TRUE(w.anim().getBool("isIn")) << "and in again on resume";

    // Overtime: in for its first half second, then out.
    w.gs().currentTimePassed = w.gs().maxTime - 0.25f;
    float outAt = -1;
    for (int i = 0; i < 64 && outAt < 0; ++i) {
        w.frames(1);
        if (!w.anim().getBool("isIn")) outAt = w.gs().timeSinceEnd();
    }
    EXPECT_GE(outAt, 0.5f);
    EXPECT_LT(outAt, 0.5f + 2 * test::StepWorld::kFrame);
}

TEST(KitchenClock, OutOnceTheStepIsWonAndLeftAloneWithoutAStep) {
    ClockWorld w;
    w.step().success = true;
    w.frames(1);
    EXPECT_FALSE(w.anim().getBool("isIn"));
    // Between scenes there is no step state: the clock keeps what it showed.
    w.anim().setBool("isIn", true);
    w.step().setEnabled(false);
    ASSERT_FALSE(kc::StepState::instance);
    w.frames(2);
    EXPECT_TRUE(w.anim().getBool("isIn"));
    EXPECT_EQ(kc::ProgressTimerAudio::volumeNow(), 0) << "no step, no ticking";
}

TEST(KitchenClock, TicksQuietlyAndSwellsFromTwoThirdsOfTheTime) {
    ClockWorld w;
    struct Case {
        float share, volume;
    };
    const Case cases[] = {{0.5f, 0.2f}, {0.683f, 0.4f}, {0.7f, 0.6f}, {0.9f, 0.6f}};
    for (const Case& c : cases) {
        w.gs().currentTimePassed = c.share * w.gs().maxTime;
        EXPECT_NEAR(kc::ProgressTimerAudio::volumeNow(), c.volume, 0.01f) << c.share;
    }
    w.gs().isPaused = true;
    EXPECT_EQ(kc::ProgressTimerAudio::volumeNow(), 0) << "silent in pause";
    w.gs().isPaused = false;
    w.step().success = true;
    EXPECT_EQ(kc::ProgressTimerAudio::volumeNow(), 0) << "and once the step is won";
    w.gs().ResetState();
    w.step().success = false;
    EXPECT_EQ(kc::ProgressTimerAudio::volumeNow(), 0) << "and before a game";
}
