// Colliders: every shape's bounds and point test under offset, turn and scale; enabling and
// resizing; colliders below a body; resting on the floor.
#include <functional>

#include "engine/core/scene_loader.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace eng;
using test::PhysicsTest;

namespace {

// x and y are the lower left corner, w and h the full size.
void expectRect(Rect r, Rect want, float eps = 2e-3f) {
    EXPECT_NEAR(r.x, want.x, eps);
    EXPECT_NEAR(r.y, want.y, eps);
    EXPECT_NEAR(r.w, want.w, eps);
    EXPECT_NEAR(r.h, want.h, eps);
}

}  // namespace

TEST_F(PhysicsTest, ShapesGiveTheirBoundsAndPointTests) {
    struct Case {
        const char* name;
        Vec3 position;
        float turn;
        Vec3 scale;
        std::function<void(GameObject&)> add;
        Rect bounds;
        // Several outside points lie within the bounds on purpose, so a test against the bounding
        // box alone would fail.
        std::vector<Vec2> inside, outside;
    };
    // Two cases rest on the default 1 × 1 box. Scaled by 2 along x and turned 90°, it is 1 wide
    // and 2 tall around (5, 5). With edge radius 0.1 its corners are round: (0.56, 0.56) is 0.085
    // from the corner (0.5, 0.5) and inside, (0.59, 0.59) is 0.127 away and outside.
    const Case cases[] = {
        {"box with offset",
         {0, 0},
         0,
         {1, 1, 1},
         [](GameObject& o) {
             auto* c = o.addComponent<BoxCollider2D>();
             c->setSize({2, 1});
             // The offset moves the centre to (1, 0), so the box spans x from 0 to 2.
             c->setOffset({1, 0});
         },
         {0, -0.5f, 2, 1},
         {{1.99f, 0.49f}, {0.01f, -0.49f}},
         {{2.01f, 0}, {1, 0.51f}}},
        {"box turned and scaled",
         {5, 5},
         90,
         {2, 1, 1},
         [](GameObject& o) { o.addComponent<BoxCollider2D>(); },
         {4.5f, 4, 1, 2},
         {{5, 5.95f}, {4.55f, 4.05f}},
         {{5.6f, 5}, {5, 6.05f}}},
        {"box with edge radius",
         {0, 0},
         0,
         {1, 1, 1},
         [](GameObject& o) { o.addComponent<BoxCollider2D>()->setEdgeRadius(0.1f); },
         {-0.6f, -0.6f, 1.2f, 1.2f},
         {{0.59f, 0}, {0.56f, 0.56f}},
         {{0.61f, 0}, {0.59f, 0.59f}}},
        {"circle scaled takes the larger axis",
         {3, 0},
         0,
         {2, 0.5f, 1},
         [](GameObject& o) {
             // The default radius 0.5 times the larger scale 2 gives 1, around (3, 0.5). The point
             // (3.8, 1.3) is 1.13 from there: within the bounds but outside the circle.
             auto* c = o.addComponent<CircleCollider2D>();
             c->setOffset({0, 1});  // offsets scale with the object: (0, 0.5)
         },
         {2, -0.5f, 2, 2},
         {{3, 1.45f}, {3.95f, 0.5f}},
         {{3.8f, 1.3f}, {3, -0.55f}}},
        {"vertical capsule",
         {0, 0},
         0,
         {1, 1, 1},
         [](GameObject& o) {
             // Half the width is the radius, so the caps are centred at y = ±1. The point (0.45,
             // 1.45) is 0.64 from the upper one and misses the 0.5 radius.
             o.addComponent<CapsuleCollider2D>()->setSize({1, 3});
         },
         {-0.5f, -1.5f, 1, 3},
         {{0, 1.49f}, {0.49f, 0}, {0, -1.49f}},
         {{0.45f, 1.45f}, {0.51f, 0}}},
        {"horizontal capsule",
         {0, 0},
         0,
         {1, 1, 1},
         [](GameObject& o) {
             auto* c = o.addComponent<CapsuleCollider2D>();
             c->setSize({3, 1});
             // The radius now comes from the height and the caps sit at x = ±1; the case above
             // shows that vertical is the default.
             c->setDirection(CapsuleDirection2D::Horizontal);
         },
         {-1.5f, -0.5f, 3, 1},
         {{1.49f, 0}, {0, 0.49f}},
         {{1.45f, 0.45f}, {0, 0.51f}}},
        {"concave polygon",
         {0, 0},
         0,
         {1, 1, 1},
         [](GameObject& o) {
             // An L shape whose notch is the upper right quarter. The point (1.5, 1.5) would count
             // as inside if the polygon were replaced by its convex hull or bounds.
             o.addComponent<PolygonCollider2D>()->setPoints(
                 {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
         },
         {0, 0, 2, 2},
         {{0.5f, 1.5f}, {1.5f, 0.5f}, {0.1f, 0.1f}},
         {{1.5f, 1.5f}, {2.1f, 0.5f}}},
        {"edge with radius",
         {0, 1},
         0,
         {1, 1, 1},
         [](GameObject& o) {
             auto* c = o.addComponent<EdgeCollider2D>();
             // An open chain: the object's position lifts it to y = 1 and up to 3, and only points
             // within 0.1 of the line are inside. The point (0, 2) lies in the bend but is not
             // enclosed.
             c->setPoints({{-1, 0}, {1, 0}, {1, 2}});
             c->setEdgeRadius(0.1f);
         },
         {-1.1f, 0.9f, 2.2f, 2.2f},
         {{0, 1.05f}, {1.05f, 2}},
         {{0, 1.2f}, {0, 2}}},
        {"edge without radius has no inside",
         {0, 0},
         0,
         {1, 1, 1},
         [](GameObject& o) { o.addComponent<EdgeCollider2D>(); },
         {-0.5f, 0, 1, 0},
         {},
         {{0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = make("Shape", c.position, c.turn);
        o->transform().setLocalScale(c.scale);
        c.add(*o);
        auto* col = o->getComponent<Collider2D>();
        // No step has run since the collider was added, so bounds and point tests have to be right
        // at once.
        expectRect(col->bounds(), c.bounds);
        for (Vec2 p : c.inside) EXPECT_TRUE(col->overlapPoint(p)) << p.x << ", " << p.y;
        for (Vec2 p : c.outside) EXPECT_FALSE(col->overlapPoint(p)) << p.x << ", " << p.y;
        engine.destroy(o);
        // Runs a step after the removal, before the next case puts a shape in the same area.
        steps(1);
    }
}

TEST_F(PhysicsTest, EnablingResizingAndMovingCollidersShowInQueries) {
    BoxCollider2D* c = box({0, 0}, {1, 1});
    EXPECT_EQ(physics.overlapPoint({0.4f, 0}), c);
    c->setEnabled(false);
    EXPECT_EQ(physics.overlapPoint({0.4f, 0}), nullptr);
    c->setEnabled(true);
    c->setSize({3, 1});
    EXPECT_EQ(c->size(), (Vec2{3, 1}));
    // Half of the new width is 1.5, so 1.4 is now covered; with the old width of 1 it was not.
    EXPECT_EQ(physics.overlapPoint({1.4f, 0}), c);
    c->setOffset({0, 2});
    EXPECT_EQ(physics.overlapPoint({1.4f, 0}), nullptr);
    // The box now spans y from 1.5 to 2.5, which is why the same x at y = 0 finds nothing above.
    EXPECT_EQ(physics.overlapPoint({1.4f, 2}), c);
    c->transform().setPosition({10, 0, 0});  // no step needed: queries follow transforms
    // The offset still applies after the move, putting the centre at (10, 2).
    EXPECT_EQ(physics.overlapPoint({10, 2}), c);
    c->gameObject().setActive(false);
    EXPECT_EQ(physics.overlapPoint({10, 2}), nullptr);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, ColliderBelowABodyMovesWithItAndGivesItShape) {
    Rigidbody2D* rb = ball({0, 5}, 0);  // a body with no collider of its own
    rb->setMass(3);
    // The position is local to the body, so the arm starts at (2, 5) in the world.
    GameObject* arm = make("Arm", {2, 0, 0}, 0, &rb->gameObject());
    auto* c = arm->addComponent<BoxCollider2D>();
    steps(1);
    EXPECT_EQ(c->attachedRigidbody(), rb);
    ASSERT_EQ(rb->attachedColliders().size(), 1u);
    // The set mass holds: the box adds its shape and centre of mass but no weight of its own.
    EXPECT_EQ(rb->mass(), 3);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 2, 1e-4);  // the shape sits off the body's origin
    steps(40);
    Vec3 at = arm->transform().position();
    // After 41 steps free fall covers 9.81 · 0.0004 · 861 ≈ 3.4, from 5 down to about 1.6, so 3
    // leaves a wide margin.
    EXPECT_LT(at.y, 3);
    EXPECT_EQ(physics.overlapPoint(at.xy()), c);
    // Looks along z at the arm's place; the hit names the body on the parent, not just the
    // collider.
    EXPECT_EQ(physics.raycast3D({at.x, at.y, -10}, {0, 0, 1}).rigidbody, rb);

    // Without the body the collider stands alone where it is.
    rb->setEnabled(false);
    // Holds straight away, before the next step.
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    steps(5);
    // Five more steps of falling would show clearly here, so the collider must have stopped where
    // the body left it.
    EXPECT_NEAR(arm->transform().position().y, at.y, 1e-6);
    EXPECT_EQ(physics.overlapPoint(at.xy()), c);
}

TEST_F(PhysicsTest, BodiesComeToRestOnStaticColliders) {
    box({0, -0.5f}, {20, 1});  // floor top at y = 0
    auto* crate = make("Crate", {0, 3});
    auto* rb = crate->addComponent<Rigidbody2D>();
    crate->addComponent<BoxCollider2D>()->setSize({1, 0.5f});
    Rigidbody2D* b = ball({3, 2}, 0.3f);
    // Size and turn work together: the capsule is made upright, 0.4 wide, and the 90° lay it down,
    // so its centre rests at half of 0.4.
    auto* capsule = make("Capsule", {-3, 2}, 90);
    capsule->addComponent<Rigidbody2D>();
    capsule->addComponent<CapsuleCollider2D>()->setSize({0.4f, 1.6f});
    // Three seconds, while the longest fall, the crate's 2.75, takes about 0.75; the rest is for
    // settling.
    steps(150);
    // Half the crate's height. Box2D lets resting shapes overlap a little, hence the tolerance of
    // 0.01.
    EXPECT_NEAR(crate->transform().position().y, 0.25f, 0.01f);
    EXPECT_NEAR(b->transform().position().y, 0.3f, 0.01f);
    EXPECT_NEAR(capsule->transform().position().y, 0.2f, 0.01f);  // lying on its side
    EXPECT_NEAR(rb->velocity().length(), 0, 1e-3);
}

TEST_F(PhysicsTest, PhysicsComponentsLoadFromSceneDataAndBadDataNamesItsPlace) {
    Scene* s = engine.scenes.loadSceneNow("tap.json");
    ASSERT_NE(s, nullptr);
    steps(1);
    auto* handle = s->find("Handle")->getComponent<Rigidbody2D>();
    auto* hinge = s->find("Handle")->getComponent<HingeJoint2D>();
    EXPECT_EQ(handle->mass(), 2);
    EXPECT_TRUE(hinge->isCreated());
    EXPECT_NEAR(hinge->referenceAngle(), 10, 1e-3);
    // The mask limits the query to layer 4, so colliders on other layers at that point cannot be
    // the answer.
    EXPECT_EQ(physics.overlapPoint({0, -1}, layerBit(4))->gameObject().name(), "Sink");
    // Taken before the push, to check later that the pin did not give way.
    Vec2 pin = hinge->worldAnchor();
    handle->addTorque(20, ForceMode2D::Impulse);
    float most = 0;
    for (int i = 0; i < 20; ++i) {
        steps(1);
        // Keeps the largest bend, because the handle may swing back from its limit before the loop
        // ends.
        most = std::max(most, hinge->jointAngle() - hinge->referenceAngle());
    }
    EXPECT_NEAR(most, 60, 1);  // stopped at its limit
    // Hitting the limit hard must not drag the anchor off its place.
    EXPECT_NEAR((hinge->worldAnchor() - pin).length(), 0, 0.01f);

    struct Bad {
        const char* file;
        // Leads from the file's root to the faulty value; the zeros are array indices, counted
        // from 0.
        const char* path;
        const char* expected;
    };
    const Bad bad[] = {
        {"bad_polygon.json", "/objects/0/components/0/points", "at least 3 points"},
        {"bad_body.json", "/objects/0/components/0/bodyType", "Dynamic, Kinematic, Static"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.file);
        try {
            SceneLoader(engine, b.file).loadSceneFile();
            // Reached only if the load did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), b.file);
            EXPECT_EQ(e.path(), b.path);
            // Looks for a part of the text only, so the rest of the message may change freely.
            EXPECT_NE(e.expected().find(b.expected), std::string::npos) << e.expected();
        }
    }
}
