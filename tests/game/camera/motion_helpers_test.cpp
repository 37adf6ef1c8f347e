// Springs, the fast approximations, and the geometry helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "game/camera/implicit_spring.h"
#include "game/camera/math_utils.h"
#include "tests/game/game_test_module.h"

namespace S = kc::ImplicitSpring;

TEST(ImplicitSpring, FastApproximations) {
    EXPECT_EQ(S::fast_negexp(0), 1.0f);
    EXPECT_NEAR(S::fast_negexp(1), std::exp(-1.0f), 0.01f);
    EXPECT_FLOAT_EQ(S::fast_atan(1), 0.7853982f);
    // Beyond 1 in size the function goes through the reciprocal: atan(x) is a quarter turn minus
    // atan(1/x), with the sign put back. For -2, w is 0.5 and y is 0.3927 + 0.25 * 0.27785 =
    // 0.4622, giving about -1.1086 against the exact -1.1071.
    float w = 0.5f, y = 0.7853982f * w - w * (w - 1) * (0.2447f + 0.0663f * w);
    EXPECT_FLOAT_EQ(S::fast_atan(-2), -(1.5707964f - y));
    EXPECT_NEAR(S::fast_atan(0.3f), std::atan(0.3f), 0.002f);
    // This differs from std::copysign, which would give -2 for a negative zero.
    EXPECT_EQ(S::copysign(2, -0.0f), 2);  // -0 counts as positive
    EXPECT_EQ(S::copysign(2, -1), -2);
    // The first argument's own sign is dropped, so -2 with a positive second argument becomes 2.
    EXPECT_EQ(S::copysign(-2, 3), 2);
}

TEST(ImplicitSpring, AtRestAtTheGoalEveryVariantStays) {
    const float dt = 1.0f / 60;
    auto close = [](kc::ImplicitSpringBodyState s, float x) {
        EXPECT_NEAR(s.x, x, 1e-4f);
        EXPECT_NEAR(s.v, 0, 1e-3f);
    };
    close(S::spring_damper_implicit(3, 0, 3, 0, 100, 20, dt), 3);  // critical: 100 = 20^2/4
    close(S::spring_damper_implicit(3, 0, 3, 0, 150, 10, dt), 3);  // under-damped
    close(S::spring_damper_implicit(3, 0, 3, 0, 10, 30, dt), 3);   // over-damped
    close(S::critical_spring_damper_implicit(3, 0, 3, 0, 8, dt), 3);
    close(S::simple_spring_damper_implicit(3, 0, 3, 8, dt), 3);
    close(S::decay_spring_damper_implicit(0, 0, 5, 8, dt), 0);
}

TEST(ImplicitSpring, BranchesAndSettling) {
    // Just above the critical stiffness by more than eps: the under-damped formula.
    auto crit = S::spring_damper_implicit(0, 0, 1, 0, 100, 20, 0.1f);
    auto under = S::spring_damper_implicit(0, 0, 1, 0, 100.01f, 20, 0.1f);
    EXPECT_NE(crit.x, under.x);
    EXPECT_NEAR(crit.x, under.x, 0.05f);
    // Each variant settles on its goal over many long frames.
    kc::ImplicitSpringBodyState s{0, 0}, t{0, 0};
    // With damping 6 the critical stiffness is 6^2/4 = 9, so 50 is under-damped and s swings
    // around 2 before it settles. The loop covers 10 seconds for s and 40 for t.
    for (int i = 0; i < 200; ++i) {
        s = S::spring_damper_implicit(s.x, s.v, 2, 0, 50, 6, 0.05f);
        t = S::simple_spring_damper_implicit(t.x, t.v, 2, 6, 0.2f);
    }
    EXPECT_NEAR(s.x, 2, 1e-3f);
    EXPECT_NEAR(t.x, 2, 1e-3f);
    // With zero damping the goal of 10 does not pull at all: the speed stays 3 and the position
    // becomes 1 + 3 * 0.5 = 2.5.
    auto free = S::simple_spring_damper_implicit(1, 3, 10, 0, 0.5f);  // no damping: drifts
    EXPECT_FLOAT_EQ(free.v, 3);
    EXPECT_FLOAT_EQ(free.x, 2.5f);
}

TEST(MathUtils, LineParameterAndInverseLerp) {
    // The result is the fraction along the line, not a point. The distance to the side does not
    // count, so (2, 5) gives 2/4 = 0.5, and points beyond the ends are not clamped: x = 8 gives 2.
    const std::pair<eng::Vec2, float> cases[] = {
        {{0, 0}, 0}, {{4, 0}, 1}, {{2, 5}, 0.5f}, {{-2, 0}, -0.5f}, {{8, 1}, 2}};
    for (auto& [p, t] : cases)
        EXPECT_FLOAT_EQ(kc::MathUtils::NearestPointOnLine({0, 0}, {4, 0}, p), t);
    // An empty range gives 0 instead of a division by zero. The next line is (5 - 2) / (4 - 2) =
    // 1.5.
    EXPECT_EQ(kc::MathUtils::InverseLerpUnclamped(2, 2, 5), 0);
    EXPECT_FLOAT_EQ(kc::MathUtils::InverseLerpUnclamped(2, 4, 5), 1.5f);
}

TEST(TransformExtensions, TaggedDescendantsComeBeforeTheirParent) {
    eng::Runtime rt(test::gameTestOptions({KC_TEST_DATA}, {"flow/main.json"}));
    ASSERT_TRUE(rt.start()) << rt.error();
    eng::Engine& e = rt.engine();
    auto* root = e.createObject("Root");
    auto* a = e.createObject("A", root);
    auto* b = e.createObject("B", a);
    auto* c = e.createObject("C", root);
    root->setTag("leaf");
    b->setTag("leaf");
    c->setTag("stem");
    a->setTag("other");
    // The starting object is searched too and comes last. A has neither tag and is left out, but
    // its child B is still found.
    EXPECT_EQ(kc::TransformExtensions::FindChildrenByTag(*root, {"leaf", "stem"}),
              (std::vector<eng::GameObject*>{b, c, root}));
    // No frame runs between the destroy and the search, so a destroyed object has to drop out of
    // the results at once.
    e.destroy(c);
    EXPECT_EQ(kc::TransformExtensions::FindChildrenByTag(*root, {"stem"}).size(), 0u);
}
