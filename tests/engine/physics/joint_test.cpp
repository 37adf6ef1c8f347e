// Joints: the hinge's angle, reference and limits, the spring's rest length and stiffness,
// removal at run time and joints waiting for their bodies.
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

using namespace eng;
using test::PhysicsTest;

namespace {
float distance2(Vec2 a, Vec2 b) {
    return (a - b).length();
}
}  // namespace

TEST_F(PhysicsTest, HingeSwingsAboutItsAnchorAndReportsItsAngle) {
    // A pendulum: a ball one unit right of a pin in the world, turned 30° when pinned.
    Rigidbody2D* rb = ball({1, 0}, 0.1f);
    rb->transform().setTurnDegrees(30);
    auto* hinge = rb->gameObject().addComponent<HingeJoint2D>();
    hinge->setAnchor((Quat::turnDegrees(-30) * Vec3{-1, 0, 0}).xy());  // local point over the pin
    steps(1);
    ASSERT_TRUE(hinge->isCreated());
    EXPECT_NEAR(hinge->referenceAngle(), 30, 1e-3);
    EXPECT_NEAR(hinge->connectedAnchor().x, 0, 1e-5);  // set from where the anchor was
    float lowest = 0;
    for (int i = 0; i < 50; ++i) {
        steps(1);
        EXPECT_NEAR(distance2(rb->position(), {0, 0}), 1, 0.01f);
        EXPECT_NEAR(distance2(hinge->worldAnchor(), {0, 0}), 0, 0.01f);
        lowest = std::min(lowest, rb->position().y);
    }
    EXPECT_LT(lowest, -0.99f);  // it swung down through the bottom
    // The angle follows the body's turn relative to the (unturned) world.
    EXPECT_NEAR(hinge->jointAngle(), rb->rotation(), 1e-3);
    EXPECT_NEAR(hinge->jointAngle() - hinge->referenceAngle(),
                std::atan2(rb->position().y, rb->position().x) * kRad2Deg, 0.5f);
}

TEST_F(PhysicsTest, HingeLimitsHoldTheBendBetweenThem) {
    // A rod pinned at one end, held out level and let go: it falls towards one limit.
    struct Case {
        float side;  // +1: the rod lies right of its pin (falls clockwise); -1: left of it
        float lower, upper;
        float rest;
    };
    const Case cases[] = {{1, -20, 20, -20}, {1, -90, 10, -90}, {-1, -10, 45, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lower);
        GameObject* rod = make("Rod", {c.side, 0});
        auto* rb = rod->addComponent<Rigidbody2D>();
        rb->setAngularDrag(2);
        rod->addComponent<BoxCollider2D>()->setSize({2, 0.2f});
        auto* hinge = rod->addComponent<HingeJoint2D>();
        hinge->setAnchor({-c.side, 0});
        hinge->setUseLimits(true);
        hinge->setLimits(c.lower, c.upper);
        float low = 1e9f, high = -1e9f;
        for (int i = 0; i < 150; ++i) {
            steps(1);
            float bend = hinge->jointAngle() - hinge->referenceAngle();
            low = std::min(low, bend);
            high = std::max(high, bend);
        }
        EXPECT_GE(low, c.lower - 1);
        EXPECT_LE(high, c.upper + 1);
        EXPECT_NEAR(hinge->jointAngle() - hinge->referenceAngle(), c.rest, 1);
        engine.destroy(rod);
        steps(1);
    }
}

TEST_F(PhysicsTest, SpringSettlesAtItsRestLengthPlusTheWeightItCarries) {
    // k = m (2πf)², so a hanging mass stretches it by g / (2πf)².
    struct Case {
        float frequency, damping;
        float stretch;
    };
    const float w2 = std::pow(2 * kPi * 2.0f, 2.0f);
    const Case cases[] = {{2, 1, 9.81f / w2}, {2, 0.5f, 9.81f / w2}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        Rigidbody2D* rb = ball({0, -1}, 0.1f);
        rb->setAngularDrag(1);
        auto* spring = rb->gameObject().addComponent<SpringJoint2D>();
        spring->setConnectedAnchor({0, 0});
        spring->setFrequency(c.frequency);
        spring->setDampingRatio(c.damping);
        steps(300);
        EXPECT_NEAR(spring->distance(), 1, 1e-5);  // set from the placement
        EXPECT_NEAR(distance2(rb->position(), {0, 0}), 1 + c.stretch, 0.004f);
        engine.destroy(&rb->gameObject());
        steps(1);
    }
}

TEST_F(PhysicsTest, SpringBetweenTwoBodiesPullsThemToItsDistance) {
    Rigidbody2D* a = ball({0, 0}, 0.1f);
    Rigidbody2D* b = ball({3, 0}, 0.1f);
    a->setGravityScale(0);
    b->setGravityScale(0);
    auto* spring = b->gameObject().addComponent<SpringJoint2D>();
    spring->setConnectedBody(a);
    spring->setDistance(1);
    spring->setFrequency(1);
    spring->setDampingRatio(1);
    steps(200);
    EXPECT_NEAR(distance2(a->position(), b->position()), 1, 0.01f);
    EXPECT_NEAR(a->position().x + b->position().x, 3, 0.01f);  // momentum kept: both moved
}

TEST_F(PhysicsTest, JointsRemovedAtRunTimeLetGoAndWaitingJointsFollowTheirBodies) {
    Rigidbody2D* rb = ball({1, 0}, 0.1f);
    auto* hinge = rb->gameObject().addComponent<HingeJoint2D>();
    hinge->setAnchor({-1, 0});
    steps(10);
    ASSERT_LT(distance2(rb->position(), {0, 0}), 1.01f);
    engine.destroy(hinge);
    steps(40);
    EXPECT_LT(rb->position().y, -1.5f);  // falling freely

    // A joint whose connected body is not simulated waits for it.
    Rigidbody2D* post = ball({0, 5}, 0.1f, RigidbodyType2D::Static);
    Rigidbody2D* bob = ball({0, 4}, 0.1f);
    post->gameObject().setActive(false);
    auto* tie = bob->gameObject().addComponent<HingeJoint2D>();
    tie->setConnectedBody(post);
    tie->setAnchor({0, 1});
    steps(1);
    EXPECT_FALSE(tie->isCreated());
    bob->transform().setPosition({0, 4, 0});
    bob->setVelocity({});
    post->gameObject().setActive(true);
    steps(30);
    EXPECT_TRUE(tie->isCreated());
    EXPECT_NEAR(distance2(bob->position(), {0, 5}), 1, 0.01f);
    // Switching the body off drops the joint; back on, it is made again.
    bob->gameObject().setActive(false);
    EXPECT_FALSE(tie->isCreated());
    bob->gameObject().setActive(true);
    steps(1);
    EXPECT_TRUE(tie->isCreated());
}
