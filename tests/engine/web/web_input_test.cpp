/*
 * Feeds page events to WebInput and checks what reaches the engine's input and application state.
 * Events are queued with push and take effect in apply, which also needs the canvas metrics to
 * turn page points into backing pixels. The fixture keeps one engine and one WebInput for a whole
 * test, so held touches, keys and focus carry over from one frame call to the next. Each frame
 * must begin the engine's input first, since presses, releases and ended touches are read as
 * belonging to a single frame.
 */
#include "engine/web/web_input.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace {

using Kind = eng::WebInput::Event::Kind;

// A 400x200 CSS canvas at (10, 20) in the page, backed by 800x400 pixels (ratio 2).
eng::CanvasMetrics canvas() {
    eng::CanvasMetrics m;
    m.origin = {10, 20};
    m.cssSize = {400, 200};
    m.pixelSize = {800, 400};
    return m;
}

struct WebInputTest : ::testing::Test {
    eng::Engine e;
    eng::WebInput in;
    void frame(std::initializer_list<eng::WebInput::Event> events) {
        // Begins the input frame before applying events; the other way round, this frame's presses
        // would be cleared before a test could read them.
        e.input.beginFrame();
        for (const auto& ev : events) in.push(ev);
        in.apply(e, canvas());
    }
};

TEST(CanvasMetrics, PagePointsBecomeBackingPixelsFromTheBottomLeft) {
    auto m = canvas();
    EXPECT_EQ(m.toPixels({10, 20}), (eng::Vec2{0, 400}));    // top-left corner
    EXPECT_EQ(m.toPixels({410, 220}), (eng::Vec2{800, 0}));  // bottom-right corner
    // x is (110 - 10) * 2 = 200; y is 400 - (170 - 20) * 2 = 100, flipped because the page counts
    // downwards.
    EXPECT_EQ(m.toPixels({110, 170}), (eng::Vec2{200, 100}));
}

TEST(WebInputKeys, DomNamesBecomeTheDesktopsNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"Enter", "return"}, {"ArrowLeft", "left"},
        {" ", "space"},      {"Escape", "escape"},
        {"F11", "f11"},      {"a", "a"},
        {"A", "a"},          {"Backspace", "backspace"},
    };
    for (auto [dom, name] : cases) EXPECT_EQ(eng::WebInput::keyName(dom), name) << dom;
}

TEST_F(WebInputTest, TouchesGetSmallIdsInOrderAndTheFirstDrivesTheMouse) {
    frame({{Kind::TouchBegan, 7001, {110, 170}}, {Kind::TouchBegan, 9005, {210, 120}}});
    ASSERT_EQ(e.input.touchCount(), 2);
    EXPECT_EQ(e.input.touches()[0].fingerId, 0);
    EXPECT_EQ(e.input.touches()[1].fingerId, 1);
    EXPECT_EQ(e.input.touches()[1].position, (eng::Vec2{400, 200}));
    EXPECT_TRUE(e.input.mouseButtonDown(0));
    EXPECT_EQ(e.input.mousePosition(), (eng::Vec2{200, 100}));

    // The first lifts; a new touch takes the free id 0, the second keeps 1.
    frame({{Kind::TouchEnded, 7001, {110, 170}}});
    EXPECT_TRUE(e.input.mouseButtonUp(0));
    frame({{Kind::TouchBegan, 1234, {60, 70}}, {Kind::TouchMoved, 9005, {220, 120}}});
    ASSERT_EQ(e.input.touchCount(), 2);
    // The list keeps the order in which touches began, so the older finger 1 comes first and an
    // index is not a finger id.
    EXPECT_EQ(e.input.touches()[0].fingerId, 1);
    EXPECT_EQ(e.input.touches()[1].fingerId, 0);
    EXPECT_EQ(e.input.touches()[0].phase, eng::TouchPhase::Moved);

    // A cancelled touch ends; a move of one never seen to begin is ignored.
    frame({{Kind::TouchCanceled, 9005, {220, 120}}, {Kind::TouchMoved, 555, {1, 1}}});
    EXPECT_EQ(e.input.touches()[0].phase, eng::TouchPhase::Canceled);
    // The cancelled touch was still listed in its last frame; an empty frame drops it and leaves
    // only touch 1234.
    frame({});
    EXPECT_EQ(e.input.touchCount(), 1);
}

TEST_F(WebInputTest, MouseButtonsMapAndTheMouseBecomesPresent) {
    EXPECT_FALSE(e.input.mousePresent());
    frame({{Kind::MouseMove, 0, {110, 170}}, {Kind::MouseDown, 2, {110, 170}}});
    EXPECT_TRUE(e.input.mousePresent());
    EXPECT_TRUE(e.input.mouseButtonDown(1));  // the DOM's 2 is the secondary button
    frame({{Kind::MouseDown, 1, {110, 170}}, {Kind::MouseUp, 2, {110, 170}}});
    EXPECT_TRUE(e.input.mouseButtonDown(2));  // and its 1 the middle one
    EXPECT_TRUE(e.input.mouseButtonUp(1));
}

TEST_F(WebInputTest, BlurLetsGoOfEverythingAndHidingPausesOnce) {
    frame({{Kind::KeyDown, 0, {}, "a"}, {Kind::TouchBegan, 1, {110, 170}}});
    EXPECT_TRUE(e.input.key("a"));
    frame({{Kind::Blur}});
    EXPECT_FALSE(e.input.key("a"));
    ASSERT_EQ(e.input.touchCount(), 1);
    EXPECT_EQ(e.input.touches()[0].phase, eng::TouchPhase::Canceled);
    EXPECT_FALSE(e.app.focused);
    // A touch lifted while away belonged to no one.
    frame({{Kind::TouchEnded, 1, {110, 170}}, {Kind::Focus}});
    // The blur's cancelled touch has gone with the new frame, and its late end does not bring it
    // back.
    EXPECT_EQ(e.input.touchCount(), 0);
    // Pausing is not counted: after two hides, the single Visible below is enough to resume.
    frame({{Kind::Hidden}, {Kind::Hidden}});
    EXPECT_TRUE(e.app.paused);
    // Spelled out because frame() drops the result of apply, which is needed here; the comma
    // operator keeps the same order of begin, push and apply.
    auto fx = (e.input.beginFrame(), in.push({Kind::Visible}), in.apply(e, canvas()));
    EXPECT_TRUE(fx.redraw);
    EXPECT_FALSE(e.app.paused);
}

}  // namespace
