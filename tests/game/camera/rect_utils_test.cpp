// The rectangle helpers the camera's limits rest on.
#include "game/camera/rect_utils.h"

#include <gtest/gtest.h>

namespace {

using eng::Rect;
namespace R = kc::RectUtils;

TEST(RectUtils, KeepInsideMovesANarrowerRectAndCentresAWiderOne) {
    const Rect out{0, 0, 10, 6};
    struct Case {
        Rect in, want;
    } cases[] = {
        {{-3, 1, 4, 2}, {0, 1, 4, 2}},    // past the left edge
        {{8, 5, 4, 2}, {6, 4, 4, 2}},     // past the right and top edges
        {{2, 2, 4, 2}, {2, 2, 4, 2}},     // inside already
        {{-5, 1, 12, 2}, {0, 1, 10, 2}},  // wider: takes the outside's width and place
        {{3, -1, 2, 6}, {3, 0, 2, 6}},    // as tall: takes its height and place
    };
    for (const auto& c : cases) EXPECT_EQ(R::KeepInside(c.in, out), c.want) << c.in.x;
}

TEST(RectUtils, GrowShrinkAndParts) {
    const Rect r{0, 0, 4, 2};
    EXPECT_EQ(R::Expand(r, 1), (Rect{-1, -1, 6, 4}));
    EXPECT_EQ(R::Expand(r, 1, 2, 3, 4), (Rect{-3, -2, 8, 8}));
    EXPECT_EQ(R::Min(r, Rect{3, 1, 4, 4}), (Rect{3, 1, 1, 1}));
    EXPECT_EQ(R::Max(r, eng::Vec2{6, 1}), (Rect{-1, 0, 6, 2}));
    EXPECT_EQ(R::Min(r, eng::Vec2{2, 4}), (Rect{1, 0, 2, 2}));
    EXPECT_EQ(R::GetNormalizedPart(r, Rect{0.5f, -1, 1, 3}), (Rect{2, 0, 2, 2}));
    EXPECT_EQ(R::GetNormalizedPartUnclamped(r, Rect{0.5f, -1, 1, 1}), (Rect{2, -2, 4, 2}));
    EXPECT_EQ(R::Lerp(r, Rect{2, 2, 8, 4}, 2), (Rect{2, 2, 8, 4}));
    EXPECT_EQ(R::GetRect(std::vector<eng::Vec2>{}), Rect{});
    EXPECT_EQ(R::GetRect(std::vector<eng::Vec2>{{1, 5}, {-2, 3}}), (Rect{-2, 3, 3, 2}));
    EXPECT_EQ(R::KeepInside(r, eng::Vec2{9, -1}), (eng::Vec2{4, 0}));
}

}  // namespace
