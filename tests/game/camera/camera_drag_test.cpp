// The draggable camera: the glide after a fling, the limits of the drag area, the side
// arrows, and the frame's placement between physics steps.
#include "game/camera/camera_drag.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/physics/colliders2d.h"
#include "engine/render/camera.h"
#include "game/camera/camera_moves.h"
#include "game/flow/game_scene_manager.h"
#include "game/flow/game_state.h"
#include "input/input_handle.h"
#include "tests/game/ui/nav_world.h"

namespace {

using eng::TouchPhase;
using test::NavWorld;

struct CameraDragTest : ::testing::Test {
    NavWorld world{"kitchen_drag.json"};
    kc::CameraDrag& drag() {
        return *world.engine.find("Background")->getComponent<kc::CameraDrag>();
    }
    float camX() { return eng::Camera::main()->transform().position().x; }
    /// A finger drags from the screen's centre by `step` pixels a frame for `frames` frames.
    void dragBy(float step, int frames, bool release = true) {
        eng::Vec2 at = NavWorld::px(0, 0);
        world.touch(0, TouchPhase::Began, at);
        for (int i = 0; i < frames; ++i) world.touch(0, TouchPhase::Moved, at += {step, 0});
        if (!release) return;
        world.touch(0, TouchPhase::Ended, at);
        world.frame();  // the ended touch is released here, after this frame's step
    }
};

// 40 pixels a frame to the left is half a unit, 25 units a second, to the right. After the
// release each 0.02 s step keeps e^-0.08 x 0.92 of the speed, about 85 %, until the view
// reaches the area's right edge (x = 12), where the camera stays without bouncing back.
TEST_F(CameraDragTest, AFlingGlidesOnLosingAboutFifteenPercentAStepAndStopsAtTheEdge) {
    dragBy(-40, 4);
    EXPECT_NEAR(drag().cameraVelocity.x, 25, 1e-3);
    const float keep = std::exp(-0.08f) * 0.92f;
    float lastV = drag().cameraVelocity.x, lastX = drag().cameraPosition.x;
    for (int i = 0; i < 5; ++i) {
        world.frame();
        EXPECT_NEAR(drag().cameraVelocity.x / lastV, keep, 1e-4);
        EXPECT_GT(drag().cameraPosition.x, lastX) << "on in the drag's direction";
        lastV = drag().cameraVelocity.x;
        lastX = drag().cameraPosition.x;
    }
    world.run(3);
    EXPECT_LT(drag().cameraPosition.x, 12) << "this fling dies away before the edge";
    const float rest = drag().cameraPosition.x;

    dragBy(-120, 6);  // 75 units a second: far enough to reach the edge
    for (int i = 0; i < 100; ++i) {
        world.frame();
        EXPECT_LE(drag().cameraPosition.x, 12.0f + 1e-4f);
        EXPECT_GE(drag().cameraPosition.x, lastX - 1e-4f) << "no bounce";
        lastX = drag().cameraPosition.x;
    }
    EXPECT_GT(lastX, rest);
    EXPECT_NEAR(drag().cameraPosition.x, 12, 1e-4);
    EXPECT_TRUE(drag().isTouchingRight);
    EXPECT_NEAR(camX(), 12, 1e-4);
}

// Beyond the edge the camera waits at it; back, it follows at once: the position comes from
// the grab's start, not from the moves added up.
TEST_F(CameraDragTest, DraggingBeyondTheEdgeHoldsItThereAndMovingBackFollowsAtOnce) {
    eng::Vec2 at = NavWorld::px(0, 0);
    world.touch(0, TouchPhase::Began, at);
    world.touch(0, TouchPhase::Moved, at + eng::Vec2{-1600, 0});  // 20 units: past 12
    EXPECT_NEAR(drag().cameraPosition.x, 12, 1e-4);
    world.touch(0, TouchPhase::Moved, at + eng::Vec2{-2000, 0});
    EXPECT_NEAR(drag().cameraPosition.x, 12, 1e-4);
    world.touch(0, TouchPhase::Moved, at + eng::Vec2{-400, 0});
    EXPECT_NEAR(drag().cameraPosition.x, 5, 1e-4);
    world.touch(0, TouchPhase::Moved, at + eng::Vec2{0, 400});  // up and down: 3 of 1.5 free
    EXPECT_NEAR(drag().cameraPosition.x, 0, 1e-4);
    EXPECT_NEAR(drag().cameraPosition.y, -1.5f, 1e-4);
    EXPECT_TRUE(drag().isTouchingBottom);
}

TEST_F(CameraDragTest, ANarrowAreaKeepsTheCameraAtItsCentre) {
    world.engine.find("Background")->getComponent<eng::BoxCollider2D>()->setSize({10, 12});
    world.engine.find("Background")->transform().setPosition({2, 0, 0});
    dragBy(-80, 5);
    world.run(1);
    EXPECT_NEAR(drag().cameraPosition.x, 2, 1e-4);
    EXPECT_TRUE(drag().isTouchingLeft && drag().isTouchingRight);
}

// Stopped time (the pause) still follows the finger but keeps the velocities as they were:
// nothing divides by a zero frame.
TEST_F(CameraDragTest, AZeroFrameFollowsTheFingerAndKeepsTheVelocities) {
    eng::Vec2 at = NavWorld::px(0, 0);
    world.touch(0, TouchPhase::Began, at);
    world.touch(0, TouchPhase::Moved, at += {-40, 0});
    const eng::Vec2 v = drag().cameraVelocity;
    kc::GameState::instance->isPaused = true;
    world.frame();  // the time scale is 0 from here
    world.touch(0, TouchPhase::Moved, at += {-80, 0});
    world.touch(0, TouchPhase::Moved, at += {-80, 0});
    EXPECT_NEAR(drag().cameraPosition.x, 2.5f, 1e-4) << "with the finger";
    EXPECT_EQ(drag().cameraVelocity, v);
    EXPECT_TRUE(std::isfinite(drag().prevGrabVelocity.x));
    kc::GameState::instance->isPaused = false;
}

// A grab update in a long frame divides by at most 1/15 s.
TEST_F(CameraDragTest, ALongFrameMeasuresTheDragOverAFifteenthOfASecond) {
    eng::Vec2 at = NavWorld::px(0, 0);
    world.touch(0, TouchPhase::Began, at);
    world.runtime->setInputSource([&](eng::Engine& e, double) {
        e.input.touchEvent(0, TouchPhase::Moved, at + eng::Vec2{-80, 0});
        return true;
    });
    world.runtime->frame(0.2);
    world.runtime->setInputSource(nullptr);
    EXPECT_NEAR(drag().cameraVelocity.x, 1 / 0.06666667f, 1e-2);
}

TEST_F(CameraDragTest, TheFrameSitsHalfwayBetweenStepsHalfwayThroughAStep) {
    drag().cameraVelocity = {10, 0};
    world.runtime->frame(0.02);  // one step: 0.2 units on, less its braking
    const float last = drag().lastCameraPosition.x, now = drag().cameraPosition.x;
    world.runtime->frame(0.01);  // no step: halfway to the next
    EXPECT_NEAR(kc::InterpolationTime::lerp(), 0.5f, 1e-4);
    EXPECT_EQ(drag().lastCameraPosition.x, last);
    EXPECT_NEAR(camX(), last + (now - last) * 0.5f, 1e-5);
}

// The arrow pushes while pressed and stops on the finger's up as well as on its leaving;
// at the right edge its cursor override goes off.
TEST_F(CameraDragTest, TheSideArrowPushesWhilePressedAndStopsOnUpOrOut) {
    auto& arrow =
        *world.engine.find("Right Arrow")->getComponent<kc::MoveCameraSidewaysIfTouching>();
    kc::InputHandle& handle = *world.object("Input Handle 0")->getComponent<kc::InputHandle>();
    auto pushFor = [&](int frames) {
        const float before = drag().cameraVelocity.x;
        world.frames(frames);
        return drag().cameraVelocity.x - before * std::pow(std::exp(-0.08f) * 0.92f, frames);
    };
    for (bool byUp : {true, false}) {
        SCOPED_TRACE(byUp ? "up" : "out");
        arrow.isPressed = true;
        EXPECT_GT(pushFor(1), 1.0f);
        if (byUp)
            arrow.OnPointerUp(handle);
        else
            arrow.OnPointerOut(handle);
        EXPECT_FALSE(arrow.isPressed);
        world.frame();
        const float v = drag().cameraVelocity.x;
        world.frame();
        EXPECT_LT(drag().cameraVelocity.x, v) << "only slowing down now";
    }
    EXPECT_TRUE(arrow.canMove());
    drag().cameraVelocity = {200, 0};
    world.run(1);
    EXPECT_TRUE(drag().isTouchingRight);
    EXPECT_FALSE(arrow.canMove());
}

}  // namespace

namespace {

using test::NavWorld;

// The kitchen's intro: after the title the camera glides in with dragging off, the cursor
// hidden and touches swallowed; then the player has the camera and its arrows. Skipped (at
// start-up), all that is there at once.
TEST(KitchenCameraIntro, HandsTheCameraOverAfterItsAnimationOrAtOnceWhenSkipped) {
    for (bool fromTitle : {false, true}) {
        SCOPED_TRACE(fromTitle ? "after the title" : "start-up");
        NavWorld world{fromTitle ? "title.json" : "kitchen_intro.json"};
        if (fromTitle) {
            kc::GameSceneManager::instance->LoadScene("kitchen_intro");
            world.frames(3);
        }
        auto& intro = *world.object("Camera Intro")->getComponent<kc::CameraIntroMovement>();
        auto* drag = world.object("Drag Area")->getComponent<kc::CameraDrag>();
        auto* anim = eng::Camera::main()->gameObject().getComponent<eng::Animator>();
        EXPECT_EQ(intro.interactionEnabled, !fromTitle);
        EXPECT_EQ(drag->enabled(), !fromTitle);
        EXPECT_EQ(world.object("Intro Blocker")->activeSelf(), fromTitle);
        EXPECT_EQ(world.object("Arrows")->activeSelf(), !fromTitle);
        EXPECT_EQ(world.engine.input.cursorVisible(), !fromTitle);
        if (fromTitle) {
            EXPECT_TRUE(anim->enabled());
            EXPECT_LT(eng::Camera::main()->transform().position().x, -1) << "gliding in";
            world.run(2.7);
        }
        EXPECT_TRUE(intro.interactionEnabled);
        EXPECT_TRUE(drag->enabled());
        EXPECT_FALSE(anim->enabled());
        EXPECT_FALSE(world.object("Intro Blocker")->activeSelf());
        EXPECT_TRUE(world.object("Arrows")->activeSelf());
        EXPECT_NEAR(drag->cameraPosition.x, 0, 1e-3) << "taken where the glide ended";
    }
}

}  // namespace
