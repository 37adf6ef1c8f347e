// Contacts: delivered after the step to both sides with the relative velocity of the impact,
// once per pair of colliders, and not made up by the engine's own shape rebuilds.
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

using namespace eng;
using test::ContactLog;
using test::PhysicsTest;

namespace {

/// Resizes its box every physics step, as a collider that follows an animation does.
class Breather : public Component {
    KC_COMPONENT(Breather)
public:
    int n = 0;
    void fixedUpdate() override {
        auto* box = gameObject().getComponent<BoxCollider2D>();
        box->setSize({++n % 2 ? 10.5f : 10.0f, 1});
    }
};

}  // namespace

TEST_F(PhysicsTest, ContactsReachBothSidesWithTheRelativeVelocityOfTheImpact) {
    BoxCollider2D* floor = box({0, -0.5f}, {10, 1});
    auto* floorLog = floor->gameObject().addComponent<ContactLog>();
    Rigidbody2D* rb = ball({0, 2}, 0.25f);
    auto* ballLog = rb->gameObject().addComponent<ContactLog>();

    float before = 0;
    for (int i = 0; i < 60 && ballLog->contacts.empty(); ++i) {
        before = rb->velocity().y;
        steps(1);
    }
    ASSERT_EQ(ballLog->count(ContactPhase::Begin), 1);
    ASSERT_EQ(floorLog->count(ContactPhase::Begin), 1);
    const Contact& b = ballLog->contacts[0];
    const Contact& f = floorLog->contacts[0];
    // The ball meets the floor at about √(2 g h): the speed it had before the step in which it
    // touched, plus at most that step's gravity. The floor sees it coming the other way.
    EXPECT_GE(b.relativeVelocity.y, -before - 1e-4f);
    EXPECT_LE(b.relativeVelocity.y, -before + 9.81f * kStep + 1e-4f);
    EXPECT_NEAR(b.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.75f), 0.3f);
    EXPECT_EQ(f.relativeVelocity.y, -b.relativeVelocity.y);
    EXPECT_EQ(b.relativeVelocity.x, 0);
    EXPECT_NEAR(b.normal.y, -1, 1e-4);  // from this side towards the other
    EXPECT_NEAR(f.normal.y, 1, 1e-4);
    EXPECT_NEAR(b.point.y, 0, 0.05f);
    EXPECT_EQ(b.otherObject.get(), &floor->gameObject());
    EXPECT_EQ(f.otherObject.get(), &rb->gameObject());
    EXPECT_EQ(b.otherCollider.get(), floor);
    EXPECT_EQ(f.collider.get(), floor);

    // Resting there reports nothing more; taking the ball away ends the contact.
    steps(50);
    EXPECT_EQ(floorLog->contacts.size(), 1u);
    rb->gameObject().setActive(false);
    steps(1);
    ASSERT_EQ(floorLog->count(ContactPhase::End), 1);
    EXPECT_EQ(floorLog->contacts.back().otherObject.get(), &rb->gameObject());
}

TEST_F(PhysicsTest, ContactOfAChildColliderReachesTheBodysObjectOnceForManyShapes) {
    box({0, -0.5f}, {10, 1});
    Rigidbody2D* rb = ball({0, 1}, 0);
    auto* bodyLog = rb->gameObject().addComponent<ContactLog>();
    GameObject* limb = make("Limb", {0.5f, 0, 0}, 0, &rb->gameObject());
    auto* limbLog = limb->addComponent<ContactLog>();
    // A capsule lying down is two circles and a box: all of them touch the floor.
    auto* capsule = limb->addComponent<CapsuleCollider2D>();
    capsule->setSize({2, 0.4f});
    capsule->setDirection(CapsuleDirection2D::Horizontal);
    ASSERT_EQ(capsule->shapeCount(), 3);
    steps(80);
    EXPECT_EQ(limbLog->count(ContactPhase::Begin), 1);
    EXPECT_EQ(bodyLog->count(ContactPhase::Begin), 1);
    EXPECT_EQ(limbLog->contacts.size(), 1u);
    EXPECT_EQ(bodyLog->contacts[0].collider.get(), capsule);
}

TEST_F(PhysicsTest, ShapesRemadeOrBodiesRetypedWhileTouchingReportNothingNew) {
    // A platform whose box is remade every step and whose kind changes while a ball rests on
    // it (static and kinematic bodies both hold up a dynamic one).
    GameObject* platform = make("Platform", {0, -0.5f});
    auto* body = platform->addComponent<Rigidbody2D>();
    body->setBodyType(RigidbodyType2D::Kinematic);
    auto* shape = platform->addComponent<BoxCollider2D>();
    shape->setSize({10, 1});
    platform->addComponent<Breather>();
    auto* log = platform->addComponent<ContactLog>();
    Rigidbody2D* rb = ball({0, 0.5f}, 0.25f);
    steps(60);
    ASSERT_EQ(log->contacts.size(), 1u);  // the first touch
    body->setBodyType(RigidbodyType2D::Static);
    steps(1);
    body->setBodyType(RigidbodyType2D::Kinematic);
    steps(30);
    EXPECT_EQ(log->contacts.size(), 1u);
    EXPECT_NEAR(rb->transform().position().y, 0.25f, 0.01f);

    // A remade shape that no longer touches does end the contact.
    platform->getComponent<Breather>()->setEnabled(false);
    shape->setOffset({0, -5});
    steps(1);
    ASSERT_EQ(log->contacts.size(), 2u);
    EXPECT_EQ(log->contacts.back().phase, ContactPhase::End);
}

TEST_F(PhysicsTest, TriggersReportContactsButDoNotPush) {
    BoxCollider2D* water = box({0, 0}, {1, 1});
    water->setIsTrigger(true);
    auto* log = water->gameObject().addComponent<ContactLog>();
    Rigidbody2D* rb = ball({0, 1.5f}, 0.1f);
    steps(40);
    EXPECT_LT(rb->position().y, -1);  // fell straight through
    ASSERT_EQ(log->contacts.size(), 2u);
    EXPECT_EQ(log->contacts[0].phase, ContactPhase::Begin);
    EXPECT_EQ(log->contacts[1].phase, ContactPhase::End);
    EXPECT_LT(log->contacts[0].relativeVelocity.y, -1);  // the ball came down into it
}
