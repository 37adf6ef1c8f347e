// The cabbage step, played on its real scene: which leaf a finger may take, when a leaf
// tears, and how the last leaf ends the step.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/joints2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/flow/step_state.h"
#include "game/kitchen/cabbage/chou_move_script.h"
#include "game/kitchen/cabbage/leaf.h"
#include "tests/game/kitchen/cabbage/kitchen_step_world.h"

namespace {

using kc::Leaf;

TEST(LeafRules, TearingNeedsAHeldLeafBentBeyondItsBreakAngle) {
    Leaf leaf;
    struct Case {
        bool held;
        float bend;
        bool tears;
    } cases[] = {{true, 30, false}, {true, -30, false}, {true, 30.01f, true}, {true, -30.5f, true},
                 {true, 0, false},  {false, 45, false}, {false, -90, false}};
    for (const auto& c : cases) {
        leaf.isGrabbed = c.held;
        EXPECT_EQ(leaf.TearsAt(c.bend), c.tears) << "held " << c.held << " bend " << c.bend;
    }
}

TEST(LeafRules, TheControllerTurnsTheShortWayWithinItsLimit) {
    Leaf leaf;
    EXPECT_FLOAT_EQ(Leaf::DeltaAngle(0, 200), -160);
    EXPECT_FLOAT_EQ(Leaf::DeltaAngle(0, 180), 180);
    EXPECT_FLOAT_EQ(Leaf::DeltaAngle(170, -170), 20);
    EXPECT_FLOAT_EQ(leaf.ControllerTorque(-160, 0), -1000);
    EXPECT_FLOAT_EQ(leaf.ControllerTorque(3, 10), 200);  // 100 x 3 - 10 x 10
    EXPECT_FLOAT_EQ(leaf.ControllerTorque(0, 0), 0);
    EXPECT_FLOAT_EQ(leaf.ControllerTorque(0, -500), 1000);
}

struct Cabbage : ::testing::Test {
    test::KitchenStepWorld world{"scenes/step_chou.json"};
    kc::ChouMoveScript& chou() { return world.get<kc::ChouMoveScript>("Cabbage"); }
    Leaf& leaf(int n) { return world.get<Leaf>("Cabbage/feuille 0" + std::to_string(n)); }
    /// A point along leaf n's middle, `along` scene units from its pivot.
    eng::Vec2 onLeaf(int n, float along) {
        Leaf& l = leaf(n);
        const float a = l.transform().turnDegrees() * 3.14159265f / 180;
        return {l.rotationPivot.x - along * std::sin(a), l.rotationPivot.y + along * std::cos(a)};
    }
    bool success() { return kc::StepState::instance && kc::StepState::instance->success; }
};

TEST_F(Cabbage, LeavesAreOrderedFrontFirst) {
    ASSERT_EQ(chou().leaves.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(chou().leaves[size_t(i)]->name(), "feuille 0" + std::to_string(i + 1));
    EXPECT_EQ(chou().GetAliveCount(), 6);
    EXPECT_TRUE(leaf(1).grabOnPressed());
    EXPECT_FALSE(leaf(2).grabOnPressed());
}

TEST_F(Cabbage, AWinByOtherMeansIsNotTakenBack) {
    ASSERT_TRUE(kc::StepState::instance);
    EXPECT_FALSE(success());
    kc::StepState::instance->success = true;  // the editor key, the debug skip
    world.frames(3);
    EXPECT_TRUE(success());
}

TEST_F(Cabbage, OnlyTheFrontLeafIsTakenBySliding) {
    const eng::Vec2 backLeaf = onLeaf(3, 3.4f);  // leaf 3's tip: no other leaf there
    const eng::Vec2 frontLeaf = onLeaf(1, 3.4f);
    world.mouse({0, 4}, 1);  // pressed on the wall
    world.mouse(backLeaf);
    world.mouse(backLeaf);
    EXPECT_FALSE(leaf(3).isGrabbed);
    world.mouse(frontLeaf);
    world.mouse(frontLeaf);
    EXPECT_TRUE(leaf(1).isGrabbed);
    world.mouse(frontLeaf, 0);
    EXPECT_FALSE(leaf(1).isGrabbed);

    // A press right on a leaf further back takes it.
    world.mouse(backLeaf, 1);
    EXPECT_TRUE(leaf(3).isGrabbed);
    world.mouse(backLeaf, 0);

    // Once the front leaf is gone, the next takes its role in the same frame.
    leaf(1).Kill();
    world.frame();
    EXPECT_FALSE(leaf(1).grabEnabled());
    EXPECT_TRUE(leaf(2).grabOnPressed());
    EXPECT_FALSE(leaf(1).grabOnPressed());
}

TEST_F(Cabbage, BendingAHeldLeafTearsItOffAndItFalls) {
    const eng::Vec2 pivot = leaf(1).rotationPivot;
    // Taken near the tip and pulled outwards (leaf 1 leans left: counter-clockwise).
    float degrees = 18;
    world.mouse(onLeaf(1, 3.3f), 1);
    int frames = 0;
    while (leaf(1).isAlive() && frames++ < 200) {
        degrees = std::min(degrees + 2.0f, 80.0f);
        const float a = degrees * 3.14159265f / 180;
        world.mouse({pivot.x - 3.3f * std::sin(a), pivot.y + 3.3f * std::cos(a)});
    }
    ASSERT_FALSE(leaf(1).isAlive());
    EXPECT_EQ(leaf(1).gameObject().getComponent<eng::HingeJoint2D>(), nullptr);
    EXPECT_EQ(world.soundRequests("leaf_tear", "Cabbage/feuille 01"), 1u);
    EXPECT_FALSE(success());
    world.mouse(pivot, 0);
    world.frames(30);
    EXPECT_LT(leaf(1).transform().position().y, pivot.y - 1);  // under strong gravity
    // The leaves behind it were not torn by its sway.
    EXPECT_EQ(chou().GetAliveCount(), 5);
}

TEST_F(Cabbage, TheFifthTornLeafEndsTheTaskInTheSameFrame) {
    for (int n = 1; n <= 4; ++n) leaf(n).Kill();
    world.frame();
    EXPECT_EQ(chou().GetAliveCount(), 2);
    EXPECT_FALSE(success());

    const eng::Vec2 pivot = leaf(5).rotationPivot;
    float degrees = 66;
    world.mouse(onLeaf(5, 3.3f), 1);
    ASSERT_TRUE(leaf(5).isGrabbed);
    int frames = 0;
    while (leaf(5).isAlive() && frames++ < 200) {
        EXPECT_FALSE(success());
        degrees = std::min(degrees + 2.0f, 150.0f);
        const float a = degrees * 3.14159265f / 180;
        world.mouse({pivot.x - 3.3f * std::sin(a), pivot.y + 3.3f * std::cos(a)});
    }
    ASSERT_FALSE(leaf(5).isAlive());
    EXPECT_TRUE(success());          // the frame on which the fifth went
    EXPECT_TRUE(leaf(6).isAlive());  // asked to go, it falls on its next update
    world.frame();
    EXPECT_FALSE(leaf(6).isAlive());
    EXPECT_EQ(world.soundRequests("leaf_tear", "Cabbage/feuille 06"), 1u);
    EXPECT_TRUE(success());
}

}  // namespace
