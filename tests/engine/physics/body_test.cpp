// Bodies: gravity against Box2D itself, forces and body kinds, drag, transforms moving
// bodies, kinds changed at run time and non-finite input.
#include <box2d/box2d.h>

#include <cmath>
#include <functional>
#include <memory>

#include "tests/engine/physics/physics_fixture.h"

using namespace eng;
using test::PhysicsTest;

// Runs the same fall twice, once in a bare Box2D world and once through the component, and
// compares the end states. Both runs need equal settings, step length and step count, since
// EXPECT_FLOAT_EQ allows only a few units in the last place.
TEST_F(PhysicsTest, FallUnderGravityLandsWhereBox2DSaysAndWritesTheTransform) {
    Rigidbody2D* rb = ball({1, 5, 3}, 0.25f);
    rb->setAngularVelocity(90);

    b2World ref({0, -9.81f});
    b2BodyDef d;
    d.type = b2_dynamicBody;
    d.position = {1, 5};
    d.angularVelocity = 90 * kDeg2Rad;
    // Damping has to be repeated here although gravity ignores it: without it the reference would
    // turn the full 90° in one second and the angles would part.
    d.angularDamping = 0.05f;
    b2Body* b = ref.CreateBody(&d);
    b2CircleShape s;
    s.m_radius = 0.25f;
    // Box2D takes density, not mass, so the mass is divided by the disc's area: 1 / (π · 0.0625) ≈
    // 5.09.
    b->CreateFixture(&s, 1.0f / (kPi * 0.25f * 0.25f));  // 1 kg, like the component's default

    for (int i = 0; i < 50; ++i) ref.Step(kStep, 8, 3);
    steps(50);  // 1 s of 0.02-s steps

    Vec3 p = rb->transform().position();
    EXPECT_FLOAT_EQ(p.x, b->GetPosition().x);
    EXPECT_FLOAT_EQ(p.y, b->GetPosition().y);
    EXPECT_EQ(p.z, 3);  // physics leaves depth alone
    // Box2D counts in radians and does not wrap its angle. The damped turn stays under 90°, so a
    // wrap at 180° cannot upset the comparison.
    EXPECT_NEAR(rb->transform().turnDegrees(), b->GetAngle() * kRad2Deg, 1e-3);
    EXPECT_FLOAT_EQ(rb->velocity().y, b->GetLinearVelocity().y);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3);
}

TEST_F(PhysicsTest, ForcesAndBodyKindsMoveAsSemiImplicitEulerSays) {
    // Ten steps with gravity; v += dt·(g·scale + F/m), then x += dt·v.
    struct Case {
        const char* name;
        RigidbodyType2D type;
        float gravityScale;
        // Runs after mass and gravity scale are set, so forces and impulses already meet the 2 kg
        // of the loop below.
        std::function<void(Rigidbody2D&)> act;  // once, before the first step
        Vec2 velocity;                          // after ten steps
    };
    const float g = 9.81f, t = 10 * kStep;
    const Case cases[] = {
        {"force lasts one step",
         RigidbodyType2D::Dynamic,
         0,
         [](Rigidbody2D& rb) {
             // 4 N on 2 kg for one 0.02-s step gives 0.04 of speed. If the force stayed on for all
             // ten steps, it would be 0.4.
             rb.addForce({4, 0});
         },
         {4 / 2.0f * kStep, 0}},
        {"impulse changes momentum",
         RigidbodyType2D::Dynamic,
         0,
         [](Rigidbody2D& rb) {
             // An impulse is divided by the mass alone, not multiplied by the step: (1, 2) / 2 =
             // (0.5, 1).
             rb.addForce({1, 2}, ForceMode2D::Impulse);
         },
         {0.5f, 1}},
        {"gravity scale", RigidbodyType2D::Dynamic, 2, [](Rigidbody2D&) {}, {0, -2 * g * t}},
        {"velocity set",
         RigidbodyType2D::Dynamic,
         0,
         [](Rigidbody2D& rb) {
             rb.setVelocity({1, -1});
         },
         {1, -1}},
        {"kinematic ignores gravity and forces",
         RigidbodyType2D::Kinematic,
         1,
         [](Rigidbody2D& rb) {
             rb.setVelocity({1, 0});
             // Would add 50 per second squared on each axis if the body were dynamic; the expected
             // velocity stays (1, 0).
             rb.addForce({100, 100});
         },
         {1, 0}},
        {"static does not move",
         RigidbodyType2D::Static,
         1,
         [](Rigidbody2D& rb) {
             rb.setVelocity({1, 0});
         },
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody2D* rb = ball({0, 0}, 0.25f, c.type);
        rb->setMass(2);
        rb->setGravityScale(c.gravityScale);
        c.act(*rb);
        Vec3 start = rb->transform().position();
        steps(10);
        EXPECT_NEAR(rb->velocity().x, c.velocity.x, 1e-4);
        EXPECT_NEAR(rb->velocity().y, c.velocity.y, 1e-4);
        Vec3 moved = rb->transform().position() - start;
        // Non-dynamic kinds come here even with a gravity scale of 1, because gravity does not
        // reach them.
        if (c.gravityScale == 0 || c.type != RigidbodyType2D::Dynamic) {
            // Constant velocity from the first step on.
            EXPECT_NEAR(moved.x, c.velocity.x * t, 1e-4);
            EXPECT_NEAR(moved.y, c.velocity.y * t, 1e-4);
        } else {
            // Velocity is updated before position, so step n moves by n · g · scale · dt². For
            // scale 2 that sums to 19.62 · 0.0004 · 55 ≈ 0.432, where the textbook a t² / 2 would
            // give 0.392.
            EXPECT_NEAR(moved.y, -c.gravityScale * g * kStep * kStep * 55, 1e-4);  // 1 + ... + 10
        }
        // The next case puts its ball at the same spot, so this one is removed and a step run
        // before that ball is made.
        engine.destroy(&rb->gameObject());
        steps(1);
    }
}

TEST_F(PhysicsTest, TorqueTurnsByTheInertiaOfTheShape) {
    Rigidbody2D* rb = ball({0, 0}, 0.5f);
    rb->setGravityScale(0);
    // Spin damping has to be off, or the exact speeds below would come out slightly low.
    rb->setAngularDrag(0);
    rb->setMass(2);
    float inertia = 0.5f * 2 * 0.5f * 0.5f;  // a disc: m r² / 2
    EXPECT_NEAR(rb->inertia(), inertia, 1e-5);
    rb->addTorque(1);
    steps(1);
    // One step of torque 1: 0.02 / 0.25 = 0.08 rad/s, about 4.6 degrees per second.
    EXPECT_NEAR(rb->angularVelocity(), kStep / inertia * kRad2Deg, 1e-3);
    rb->addTorque(0.25f, ForceMode2D::Impulse);
    steps(1);
    // The impulse adds 0.25 / 0.25 = 1 rad/s at once, for 1.08 in all. The earlier torque must
    // have ended with its step, else a further 0.08 would show.
    EXPECT_NEAR(rb->angularVelocity(), (kStep + 0.25f) / inertia * kRad2Deg, 1e-3);
}

TEST_F(PhysicsTest, DragSlowsByOneOverOnePlusDtTimesDragEachStep) {
    Rigidbody2D* rb = ball({0, 0});
    rb->setGravityScale(0);
    rb->setDrag(2);
    rb->setAngularDrag(5);
    rb->setVelocity({10, 0});
    rb->setAngularVelocity(100);
    steps(25);
    // Each step divides the speed by 1.04, leaving 10 / 1.04^25 ≈ 3.75. A true exponential decay
    // would give 3.68, well outside the tolerance.
    EXPECT_NEAR(rb->velocity().x, 10 / std::pow(1 + kStep * 2, 25.0f), 1e-3);
    EXPECT_NEAR(rb->angularVelocity(), 100 / std::pow(1 + kStep * 5, 25.0f), 1e-2);
}

TEST_F(PhysicsTest, MovingTheTransformMovesTheBody) {
    Rigidbody2D* dyn = ball({0, 0});
    dyn->setGravityScale(0);
    dyn->setVelocity({1, 0});
    Rigidbody2D* kin = ball({0, 3}, 0.25f, RigidbodyType2D::Kinematic);
    GameObject* holder = make("Holder", {10, 0});
    Rigidbody2D* child = ball({0, 0}, 0.25f, RigidbodyType2D::Kinematic);
    // With false the ball keeps its local (0, 0) and so jumps to the holder at (10, 0).
    child->gameObject().setParent(holder, false);
    // Gets the bodies simulated at their first places, so that the writes below are changes to
    // running bodies.
    steps(1);

    dyn->transform().setPosition({5, 5, 0});
    kin->transform().setPosition({-2, 3, 0});
    kin->transform().setTurnDegrees(45);
    // Only the parent is written; the child's body has to notice that its world position changed.
    holder->transform().setPosition({20, 1, 0});
    steps(1);

    EXPECT_NEAR(dyn->position().x, 5 + kStep, 1e-5);  // teleported, velocity kept
    EXPECT_NEAR(dyn->position().y, 5, 1e-5);
    EXPECT_NEAR(kin->position().x, -2, 1e-5);
    EXPECT_NEAR(kin->rotation(), 45, 1e-3);
    EXPECT_NEAR(child->position().x, 20, 1e-5);  // follows its moved parent
    EXPECT_NEAR(child->position().y, 1, 1e-5);
    // Writing the body's position back must not turn the parent's move into a local offset.
    EXPECT_NEAR(child->transform().localPosition().x, 0, 1e-5);
}

TEST_F(PhysicsTest, BodyKindChangesAtRunTimeKeepingMassAndVelocity) {
    Rigidbody2D* rb = ball({0, 0}, 0.25f, RigidbodyType2D::Kinematic);
    // Mass has no effect on a kinematic body, yet it has to be remembered for the change to
    // Dynamic.
    rb->setMass(4);
    rb->setVelocity({0.5f, 0});
    steps(10);
    EXPECT_NEAR(rb->position().y, 0, 1e-6);
    rb->setIsKinematic(false);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    rb->addForce({2, 0}, ForceMode2D::Impulse);
    steps(1);
    // The velocity set while kinematic carries over and the impulse adds 2 / 4, giving 1. With a
    // forgotten mass of 1 it would be 2.5.
    EXPECT_NEAR(rb->velocity().x, 0.5f + 2 / 4.0f, 1e-5);
    EXPECT_NEAR(rb->velocity().y, -9.81f * kStep, 1e-5);
    rb->setBodyType(RigidbodyType2D::Static);
    Vec2 at = rb->position();
    steps(5);
    // Compared exactly: the body was moving at 1 when it became static, and must neither drift nor
    // keep that speed.
    EXPECT_EQ(rb->position(), at);
    EXPECT_EQ(rb->velocity(), Vec2{});
}

TEST_F(PhysicsTest, NonFiniteInputLeavesTheBodyAsItWasAndWarnsOnce) {
    test::Warnings w;
    Rigidbody2D* rb = ball({1, 2});
    rb->setGravityScale(0);
    rb->setVelocity({1, 0});
    // One good step first, so the bad calls meet a moving body whose state can be seen to survive.
    steps(1);
    const float nan = std::nanf(""), inf = INFINITY;
    rb->addForce({nan, 0});
    rb->addForce({0, inf}, ForceMode2D::Impulse);
    rb->addTorque(nan);
    rb->setVelocity({inf, 0});
    rb->setAngularVelocity(nan);
    rb->setMass(nan);
    rb->setGravityScale(inf);
    rb->transform().setPosition({nan, 0, 0});
    steps(1);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-6);
    EXPECT_EQ(rb->velocity().y, 0);
    EXPECT_EQ(rb->angularVelocity(), 0);
    EXPECT_EQ(rb->mass(), 1);
    // Both steps moved it by 0.02 at the kept speed, so it ends at 1.04 and the NaN position was
    // dropped.
    EXPECT_NEAR(rb->position().x, 1 + 2 * kStep, 1e-5);
    EXPECT_TRUE(std::isfinite(rb->transform().position().x));  // written back from the body
    // Eight bad calls give a single line, which names the first of them.
    ASSERT_EQ(w.lines.size(), 1u);
    EXPECT_NE(w.lines[0].find("Rigidbody2D.addForce on 'Ball'"), std::string::npos);
    // The world itself is fine: other bodies still fall.
    Rigidbody2D* other = ball({5, 5});
    steps(1);
    EXPECT_NEAR(other->velocity().y, -9.81f * kStep, 1e-5);
}

// Uses plain TEST because the fixture brings its own engine and world, while here the order in
// which the two are destroyed is the subject.
TEST(PhysicsWorldLife, TheWorldMayGoBeforeOrAfterItsEngine) {
    auto open = [](Engine& e) {
        e.assets.setRoots({KC_TEST_DATA});
        e.scenes.setBuildList({"empty.json"});
        e.scenes.loadMainScene();
        GameObject* o = e.createObject("Ball");
        o->addComponent<Rigidbody2D>();
        o->addComponent<CircleCollider2D>();
        return o;
    };
    // Declared outside the block so that it is still alive when the engine in it is destroyed.
    std::unique_ptr<PhysicsWorld> outliving;
    {
        Engine e;
        outliving = std::make_unique<PhysicsWorld>(e);
        open(e);
        e.frame(0.02f);
        EXPECT_EQ(outliving->bodyCount(), 1u);
    }  // the scenes unload with the engine; the world is left empty
    EXPECT_EQ(outliving->bodyCount(), 0u);
    outliving.reset();

    Engine e;
    GameObject* o = open(e);
    {
        PhysicsWorld early(e);  // adopts what is already there
        // Counted before any frame runs: the constructor itself picks up the existing body.
        EXPECT_EQ(early.bodyCount(), 1u);
        e.frame(0.02f);
    }
    Vec3 at = o->transform().position();
    e.frame(0.02f);  // no world: nothing moves, nothing breaks
    EXPECT_EQ(o->transform().position(), at);
    // The component outlives its world and has to report that it no longer has a body there.
    EXPECT_FALSE(o->getComponent<Rigidbody2D>()->isSimulated());
}
