// Hand washing: the tap's lever opens strictly past its limit angle and flicks on a press
// and release; the running water, touched at full flow, washes for a while, and the washing
// time adds up across touches until the game moves on.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/kitchen/washing/robinette_script.h"
#include "game/kitchen/washing/touch_water.h"
#include "game/sound/continuous_sounds.h"
#include "tests/game/kitchen/grating/task_world.h"

namespace {

using test::TaskWorld;

struct Tap : ::testing::Test {
    TaskWorld world{"washing", "tap.json", {"start_rewind_chrono.json"}};
    eng::GameObject& handleObj = *world.engine.find("Handle");
    eng::GameObject& waterObj = *world.engine.find("Water");
    eng::GameObject& colliderObj = *waterObj.child(0);  // inactive: not found by name
    kc::RobinetteScript& tap() { return *handleObj.getComponent<kc::RobinetteScript>(); }
    kc::TouchWater& water() { return *waterObj.getComponent<kc::TouchWater>(); }
    kc::WaterSound& sound() { return *waterObj.getComponent<kc::WaterSound>(); }
    eng::GameObject& feedbackObj = *water().waterFeedback;  // hidden at start
    /// Holds the lever still at `degrees` clockwise. The tap reads its hinge in the physics
    /// step before the one that takes the new turn in: two frames (one step each).
    void holdAt(float degrees) {
        handleObj.getComponent<eng::Rigidbody2D>()->setIsKinematic(true);
        handleObj.transform().setTurnDegrees(-degrees);
        world.frames(2);
    }
    void click(eng::Vec2 at) {
        world.mouse(at, 1);
        world.mouse(at);
        world.mouse(at, 0);
    }
    void openTheTap() {
        holdAt(45);
        world.frames(10);  // the water reaches full flow
        ASSERT_EQ(waterObj.getComponent<eng::Animator>()->currentStateName(0), "tropcoule");
    }
};

TEST_F(Tap, ItIsOpenOnlyStrictlyPastItsLimitAngle) {
    struct Case {
        float degrees;
        bool open;
    } cases[] = {{0, false}, {29.5f, false}, {30.5f, true}, {55, true}, {-10, false}};
    for (const auto& c : cases) {
        holdAt(c.degrees);
        EXPECT_EQ(tap().isOpen, c.open) << c.degrees;
        EXPECT_EQ(colliderObj.activeSelf(), c.open) << c.degrees;
    }
    // At the limit itself, closed: the limit set to the angle the hinge reads now.
    holdAt(40);
    tap().limitAngle = tap().HingeAngle();
    world.frame();
    EXPECT_FALSE(tap().isOpen);
    EXPECT_FALSE(colliderObj.activeSelf());
    tap().limitAngle -= 0.01f;
    world.frame();
    EXPECT_TRUE(tap().isOpen);
}

TEST_F(Tap, APressAndReleaseFlicksItOpenAndThenClosed) {
    const eng::Vec2 lever = TaskWorld::px(1.5f, 0);
    click(lever);  // no drag at all: the release still flicks it
    world.frames(25);
    EXPECT_TRUE(tap().isOpen);
    EXPECT_TRUE(colliderObj.activeSelf());
    EXPECT_TRUE(waterObj.getComponent<eng::Animator>()->getBool("go_cool"));
    EXPECT_TRUE(world.engine.find("Splash")->getComponent<eng::Animator>()->getBool("splash"));
    EXPECT_TRUE(sound().isActive);  // the water's gush and its running loop

    // The lever is lower now; a tap on it flicks it back.
    const float a = tap().HingeAngle() * 3.14159265f / 180;
    click(TaskWorld::px(1.5f * std::cos(a), -1.5f * std::sin(a)));
    world.frames(25);
    EXPECT_FALSE(tap().isOpen);
    EXPECT_FALSE(colliderObj.activeSelf());
    EXPECT_FALSE(sound().isActive);
}

TEST_F(Tap, TheWashingTimeAddsUpAcrossTouches) {
    const eng::Vec2 onWater = TaskWorld::px(0, -3);
    // Touched before full flow: nothing.
    holdAt(45);
    click(onWater);
    EXPECT_FALSE(water().waterActivated);
    openTheTap();

    click(onWater);
    EXPECT_TRUE(water().waterActivated);
    EXPECT_TRUE(feedbackObj.activeSelf());
    world.frames(10);
    const float left = water().timeUntilDeactivation;
    click(onWater);  // while washing: not made longer
    EXPECT_LT(water().timeUntilDeactivation, left);
    world.frames(30);  // 0.6 s in all: over, and not yet a second of washing
    EXPECT_FALSE(water().waterActivated);
    EXPECT_FALSE(feedbackObj.activeSelf());
    EXPECT_EQ(world.sceneEvents("scene.requested", "start_rewind_chrono"), 0u);

    click(onWater);  // the second touch adds to the first
    world.frames(18);
    EXPECT_GE(world.sceneEvents("scene.requested", "start_rewind_chrono"), 1u);
}

}  // namespace
