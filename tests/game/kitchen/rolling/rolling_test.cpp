// The rolling step, played on its real scene: ingredients settling on the sheet and raising
// the floor, the roll-over that follows the finger and wins at 85%, and the soft items.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/flow/step_state.h"
#include "game/kitchen/rolling/move_ingredient.h"
#include "game/kitchen/rolling/roll_over.h"
#include "tests/game/kitchen/cabbage/kitchen_step_world.h"

namespace {

using kc::MoveIngredient;
using RollState = MoveIngredient::State;

struct Rolling : ::testing::Test {
    test::KitchenStepWorld world{"scenes/step_roll.json"};
    const char* kNames[4] = {"carotte sticks", "tofu", "chou", "omelette"};

    MoveIngredient& ingredient(const std::string& name) {
        return world.get<MoveIngredient>("Ingredients/" + name);
    }
    eng::Vec2 at(const std::string& path) {
        const eng::Vec3 p = world.engine.find(path)->transform().position();
        return {p.x, p.y};
    }
    float floorY() { return at("bottomCollider").y; }
    /// Drags an ingredient to a world point, holds it still there and lets it go.
    void drop(const std::string& name, eng::Vec2 to) {
        const eng::Vec2 from = at("Ingredients/" + name);
        world.mouse(from, 1);
        for (int i = 1; i <= 10; ++i) world.mouse(from + (to - from) * (float(i) / 10));
        world.frames(3);
        world.mouse(to, 0);
    }
    eng::Vec2 aboveThePile() { return at("Target Area") + eng::Vec2{0, 1.0f}; }
    /// Frames until the ingredient settles (or `limit` frames pass); the frames it took.
    int settle(const std::string& name, int limit = 300) {
        int n = 0;
        while (ingredient(name).state() != RollState::Finished && n < limit) {
            world.frame();
            ++n;
        }
        return n;
    }
    bool success() { return kc::StepState::instance && kc::StepState::instance->success; }
};

TEST_F(Rolling, DragGrowsInsideTheTargetAndStaysOutside) {
    MoveIngredient& tofu = ingredient("tofu");
    drop("tofu", aboveThePile());
    ASSERT_EQ(tofu.state(), RollState::Released);
    world.frames(2);
    ASSERT_TRUE(tofu.isInsideTarget);
    const float before = tofu.body()->drag();
    world.frames(5);
    ASSERT_EQ(tofu.state(), RollState::Released);
    EXPECT_NEAR(tofu.body()->drag() - before, 3 * 5 * test::KitchenStepWorld::kFrame, 1e-3);
    const int frames = settle("tofu") + 7;
    EXPECT_EQ(tofu.state(), RollState::Finished);
    EXPECT_GT(frames * test::KitchenStepWorld::kFrame, 0.3);  // never within 0.3 s of release
    EXPECT_EQ(tofu.body()->velocity().length(), 0);

    // Dropped on the board beside the sheet: plain drag, and it never settles.
    MoveIngredient& chou = ingredient("chou");
    drop("chou", at("Ingredients/chou") + eng::Vec2{0.5f, 0.3f});
    world.frames(60);
    EXPECT_EQ(chou.state(), RollState::Released);
    EXPECT_FALSE(chou.isInsideTarget);
    EXPECT_FLOAT_EQ(chou.body()->drag(), 1);
    // It can be taken again from there.
    world.mouse(at("Ingredients/chou"), 1);
    world.frame();
    EXPECT_EQ(chou.state(), RollState::Grabbed);
}

TEST_F(Rolling, EachGrabComesInFrontOfTheOneBefore) {
    drop("tofu", at("Ingredients/tofu") + eng::Vec2{0, 0.2f});
    world.frame();
    drop("chou", at("Ingredients/chou") + eng::Vec2{0, 0.2f});
    world.frame();
    EXPECT_NEAR(world.engine.find("Ingredients/tofu")->transform().position().z, -2.0001, 1e-6);
    EXPECT_NEAR(world.engine.find("Ingredients/chou")->transform().position().z, -2.0002, 1e-6);
}

TEST_F(Rolling, TheFloorRisesPerNonCarrotAndTheRollOverWinsAt85) {
    const float start = floorY();
    drop("carotte sticks", aboveThePile());
    settle("carotte sticks");
    EXPECT_EQ(ingredient("carotte sticks").state(), RollState::Finished);
    EXPECT_FLOAT_EQ(floorY(), start);  // the carrot leaves the floor where it is
    for (int i = 1; i < 4; ++i) {
        drop(kNames[i], aboveThePile());
        settle(kNames[i]);
        ASSERT_EQ(ingredient(kNames[i]).state(), RollState::Finished) << kNames[i];
        EXPECT_NEAR(floorY(), start + 0.5f * float(i), 1e-4) << kNames[i];
    }
    world.frame();
    auto& check = world.get<kc::CheckEndScript>("Roll Check");
    EXPECT_EQ(check.state(), kc::CheckEndScript::State::Finished);
    ASSERT_TRUE(world.engine.find("Start Roll"));

    world.mouse(at("Start Roll"), 1);
    world.frame();
    auto& zip = world.get<kc::ZipScript>("Roll Over");
    const eng::Rect roll = zip.collider->bounds();
    EXPECT_FLOAT_EQ(zip.Progress(0), 0);  // no pointer: (0, 0) lies above the roll
    auto y = [&](float progress) { return roll.y + roll.h - progress * roll.h; };

    world.mouse({0, y(0.84f)});
    world.frame();
    EXPECT_FALSE(success());
    EXPECT_TRUE(zip.enabled());
    EXPECT_NEAR(zip.rollOver->currentNormalizedTime(), 0.84, 0.01);
    EXPECT_EQ(world.soundRequests("wrap", "Roll Over"), 1u);

    world.mouse({0, y(0.86f)});
    EXPECT_TRUE(success());
    EXPECT_FALSE(zip.enabled());
    EXPECT_FLOAT_EQ(floorY(), start);  // back where the scene began

    world.mouse({0, y(0.2f)}, 0);  // the fold stays where it was
    world.frames(10);
    EXPECT_NEAR(zip.rollOver->currentNormalizedTime(), 0.86, 0.01);
    EXPECT_EQ(world.soundRequests("wrap", "Roll Over"), 1u);
}

TEST_F(Rolling, ASoftItemLetsGoOnPointerOutOnlyAfterItsOwnPress) {
    const std::string item = "Mochi Side/squishy";
    const eng::Vec2 centre = at(item) + eng::Vec2{0, 0.4f};
    world.mouse(centre + eng::Vec2{0, 2.5f}, 1);  // pressed on the wall, slid across it
    world.mouse(centre);
    world.mouse(centre + eng::Vec2{2.5f, 0});
    world.mouse(centre + eng::Vec2{2.5f, 0}, 0);
    EXPECT_EQ(world.soundRequests("squish_up", item), 0u);

    world.mouse(centre, 1);
    EXPECT_EQ(world.soundRequests("squish_down", item), 1u);
    world.mouse(centre + eng::Vec2{2.5f, 0});
    EXPECT_EQ(world.soundRequests("squish_up", item), 1u);
}

}  // namespace
