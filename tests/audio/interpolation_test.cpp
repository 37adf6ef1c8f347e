// The easing curves and the list helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/interpolation.h"
#include "audio/list_utils.h"
#include "engine/core/error.h"

namespace test {
namespace {

using kc::audio::Interpolation;
using kc::audio::ListUtils;

// The three inputs are passed in the order a, b, x. For most curves that means from, to and
// position, but SmoothStep takes the value first and then its two edges, so its rows read as
// value, lower edge, upper edge.
struct CurveCase {
    const char* name;
    float (*curve)(float, float, float);
    float a, b, x, expected;
};

TEST(Interpolation, CurvesAtTheirTellingPoints) {
    const CurveCase cases[] = {
        {"Hermite start", Interpolation::Hermite, 2, 4, 0, 2},
        {"Hermite middle", Interpolation::Hermite, 2, 4, 0.5f, 3},
        {"Hermite quarter", Interpolation::Hermite, 0, 1, 0.25f, 0.15625f},
        {"Hermite clamped", Interpolation::Hermite, 2, 4, 1.5f, 4},
        {"Sinerp middle", Interpolation::Sinerp, 0, 1, 0.5f, 0.70710677f},
        {"Sinerp end", Interpolation::Sinerp, 0, 10, 1, 10},
        {"Coserp middle", Interpolation::Coserp, 0, 1, 0.5f, 0.29289323f},
        {"Berp start", Interpolation::Berp, 0, 1, 0, 0},
        {"Berp end", Interpolation::Berp, 0, 1, 1, 1},
        {"Berp overshoots", Interpolation::Berp, 0, 1, 0.6f, 1.0821f},
        {"SmoothStep middle", Interpolation::SmoothStep, 0.5f, 0, 1, 0.5f},
        {"SmoothStep below", Interpolation::SmoothStep, -3, 0, 1, 0},
        {"SmoothStep zero width below", Interpolation::SmoothStep, 1, 2, 2, 0},
        {"SmoothStep zero width at", Interpolation::SmoothStep, 2, 2, 2, 1},
        {"Lerp unclamped", Interpolation::Lerp, 0, 10, 1.5f, 15},
        {"Clerp across 0 upwards", Interpolation::Clerp, 350, 10, 0.5f, 360},
        {"Clerp across 0 downwards", Interpolation::Clerp, 10, 350, 0.5f, 0},
        {"Clerp plain", Interpolation::Clerp, 10, 90, 0.5f, 50},
    };
    // Clerp takes the short way round and does not wrap its result: from 350 to 10 is +20 degrees,
    // so halfway is 360 and not 0. From 10 to 350 is -20, so halfway is 0.
    for (const auto& c : cases) EXPECT_NEAR(c.curve(c.a, c.b, c.x), c.expected, 1e-4) << c.name;
    // At 0 the curve is |sin(6.28)| times 1, which is about 0.0032 and not 0, because 6.28 falls
    // just short of a full turn. At 1 the falling factor 1 - x makes it exactly 0.
    EXPECT_NEAR(Interpolation::Bounce(0), 0.0032f, 1e-4);
    EXPECT_NEAR(Interpolation::Bounce(0.25f), std::fabs(std::sin(6.28f * 1.5625f)) * 0.75f, 1e-6);
    EXPECT_EQ(Interpolation::Bounce(1), 0);
    EXPECT_NEAR(Interpolation::Hermite(0.5f), 0.5f, 1e-6);
}

TEST(ListUtils, AppendAndRemoveBySwap) {
    std::vector<int> list{1, 2};
    ListUtils::AddRangeNonAlloc(list, std::vector<int>{3, 4, 5});
    ListUtils::AddRangeNonAlloc(list, list);  // itself: appended once
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));
    // The argument is a value, not an index: the first 2, at index 1, is overwritten by the final
    // 5 and the list shrinks by one. The second 2 stays, and the order is not kept.
    ListUtils::RemoveBySwap(list, 2);  // the last element takes its place
    EXPECT_EQ(list, (std::vector<int>{1, 5, 3, 4, 5, 1, 2, 3, 4}));
    try {
        ListUtils::RemoveBySwap(list, 9);
        ADD_FAILURE() << "no error";
    } catch (const eng::Error& e) {
        EXPECT_STREQ(e.what(), "ListUtils.RemoveBySwap: the item is not in the list");
    }
}

}  // namespace
}  // namespace test
