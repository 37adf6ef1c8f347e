// Sprite buttons: which releases click, and what the companions show while pressed.
#include "game/ui/sprite_button.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/animator.h"
#include "engine/physics/colliders2d.h"
#include "game/ui/sprite_button_feedback.h"
#include "tests/game/ui/nav_world.h"

namespace test {
void registerNavigationTestTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<ClickCounter, GrabProbe>(registry);
}
}  // namespace test

namespace {

using eng::TouchPhase;
using test::NavWorld;

struct SpriteButtons : ::testing::Test {
    NavWorld world{"buttons.json"};
    kc::SpriteButton& button() {
        return *world.engine.find("Button")->getComponent<kc::SpriteButton>();
    }
    int clicks() { return world.engine.find("Counter")->getComponent<test::ClickCounter>()->count; }
};

// Each gesture by a finger: where it goes down, the path it takes (one frame a point) and
// where it is lifted. The button is 2 units square at the origin; 80 pixels a unit; frames
// of 0.02 s, so a move of 8 pixels a frame is 5 units a second, and the button's limit of
// 0.02 screen heights a second is 14.4 units a second (23 pixels a frame).
TEST_F(SpriteButtons, AReleaseOverTheButtonClicksUnlessItCameFromElsewhereOrTooFast) {
    const eng::Vec2 on = NavWorld::px(0, 0), off = NavWorld::px(0, -3);
    struct Case {
        const char* what;
        std::vector<eng::Vec2> path;  // down at the first point, lifted at the last
        int clicks;
    } cases[] = {
        {"a tap", {on, on}, 1},
        {"a slow slide ending over it", {on + eng::Vec2{-16, 0}, on + eng::Vec2{-8, 0}, on}, 1},
        {"off and back on while pressed", {on, off, off, on, on}, 1},
        {"down on it, lifted elsewhere", {on, off, off}, 0},
        {"down elsewhere, slid onto it", {off, on, on}, 0},
        {"a fast flick ending over it", {on + eng::Vec2{-60, 0}, on + eng::Vec2{-30, 0}, on}, 0},
        {"just under the flick speed", {on + eng::Vec2{-44, 0}, on + eng::Vec2{-22, 0}, on}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = clicks();
        world.touch(0, TouchPhase::Began, c.path.front());
        for (size_t i = 1; i < c.path.size(); ++i) world.touch(0, TouchPhase::Moved, c.path[i]);
        world.touch(0, TouchPhase::Ended, c.path.back());
        world.frame();
        EXPECT_EQ(clicks() - before, c.clicks);
        EXPECT_TRUE(button().downHandle.isNone());
        world.frames(3);
    }
}

// A release elsewhere disarms the button in the frame of the release, and a pooled handle
// that serves another press reads as released, not as the press that armed the button.
TEST_F(SpriteButtons, TheDownHandleGoesWithItsPress) {
    world.mouse(NavWorld::px(0, 0), 1);
    ASSERT_TRUE(button().isPressed());
    world.mouse(NavWorld::px(0, -3));
    EXPECT_TRUE(button().isPressed()) << "still held off the button";
    world.mouse(NavWorld::px(0, -3), 0);
    EXPECT_TRUE(button().downHandle.isNone()) << "cleared in the frame of the release";

    world.touch(0, TouchPhase::Began, NavWorld::px(0, 0));
    kc::InputHandle* held = button().downHandle.get();
    ASSERT_NE(held, nullptr);
    world.touch(0, TouchPhase::Ended, NavWorld::px(0, -3));
    world.touch(1, TouchPhase::Began, NavWorld::px(0, -3));  // the same pooled handle, reused
    EXPECT_TRUE(button().downHandle.isNone());
    EXPECT_FALSE(button().isPressed());
    world.touch(1, TouchPhase::Moved, NavWorld::px(0, 0));
    world.touch(1, TouchPhase::Ended, NavWorld::px(0, 0));
    world.frame();
    EXPECT_EQ(clicks(), 0);
}

TEST_F(SpriteButtons, CodeActionsRunAfterTheScenesAndCanBeRemoved) {
    std::vector<std::string> order;
    world.engine.find("Counter")->getComponent<test::ClickCounter>()->count = 0;
    const int a = button().AddOnClick([&] { order.push_back("a:" + std::to_string(clicks())); });
    button().AddOnClick([&] { order.push_back("b"); });
    button().InvokeOnClick();
    EXPECT_EQ(order, (std::vector<std::string>{"a:1", "b"}));
    button().RemoveOnClick(a);
    button().InvokeOnClick();
    EXPECT_EQ(order, (std::vector<std::string>{"a:1", "b", "b"}));
}

// Over and pressed: the flag, the spring's goal and the larger collider; pressed but off the
// button: all three fall back. The spring eases, never jumps.
TEST_F(SpriteButtons, FeedbackFollowsOverAndPressedAndEases) {
    auto* obj = world.engine.find("Button");
    auto& anim = *obj->getComponent<eng::Animator>();
    auto& scale = *obj->getComponent<kc::SpriteButtonScaleFeedback>();
    auto& box = *obj->getComponent<eng::BoxCollider2D>();

    world.mouse(NavWorld::px(0, 0));
    EXPECT_FLOAT_EQ(scale.goal(), 1.01f) << "over, not pressed";
    EXPECT_FALSE(anim.getBool("isPressed"));
    world.mouse(NavWorld::px(0, 0), 1);
    EXPECT_FLOAT_EQ(scale.goal(), 0.98f);
    EXPECT_TRUE(anim.getBool("isPressed"));
    EXPECT_GT(scale.springState.x, 0.98f) << "on its way, not there at once";
    world.frame();
    EXPECT_EQ(box.size(), (eng::Vec2{3, 2.5f}));
    world.frames(30);
    EXPECT_NEAR(obj->transform().localScale().x, 0.98f, 1e-3f);

    world.mouse(NavWorld::px(0, -3.5f));  // still pressed, now off the button
    world.frame();
    EXPECT_FLOAT_EQ(scale.goal(), 1.0f);
    EXPECT_FALSE(anim.getBool("isPressed"));
    EXPECT_EQ(box.size(), (eng::Vec2{2, 2}));
}

}  // namespace
