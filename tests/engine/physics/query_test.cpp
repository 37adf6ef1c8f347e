// Queries: the pointer's hit test (a 3D ray through the 2D world), point queries and layers.
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

using namespace eng;
using test::PhysicsTest;

// Depth is z and the camera side is negative z, so the smallest z ahead of the origin wins,
// whatever order the boxes were made in.
TEST_F(PhysicsTest, RayThroughTheWorldPicksTheColliderNearestTheCameraWithinTheMask) {
    // Three overlapping boxes at different depths, made far to near.
    BoxCollider2D* far = box({0, 0, 5}, {4, 4});
    BoxCollider2D* middle = box({0.5f, 0, 1}, {1, 1});
    BoxCollider2D* near = box({0, 1, -1}, {1, 1});
    middle->gameObject().setLayer(3);
    // Radius 0 adds no collider, so this body can only be hit through its child. Being kinematic,
    // it is not pulled down by gravity during the step, and the expected positions hold.
    Rigidbody2D* rb = ball({0, 0, 0.5f}, 0, RigidbodyType2D::Kinematic);
    // The local offset puts the part at world (-1, 0, 0.5), hence the distance 10.5 from z = -10.
    GameObject* part = make("Part", {-1, 0, 0}, 0, &rb->gameObject());
    auto* partBox = part->addComponent<BoxCollider2D>();
    steps(1);

    struct Case {
        const char* name;
        Vec3 origin, direction;
        LayerMask mask;
        Collider2D* hit;
        float distance;
    };
    // Distances are in world units whatever the direction's length: {0, 0, 2} from z = -10 to -1
    // still gives 9. The slanted ray reaches z = 0.5 after 10 steps of (0.4, 0, 1), at x = -0.8,
    // inside the part.
    const Case cases[] = {
        {"nearest of two", {0.5f, 0, -10}, {0, 0, 1}, kAllLayers, middle, 11},
        {"its layer masked out", {0.5f, 0, -10}, {0, 0, 1}, ~layerBit(3), far, 15},
        {"only its layer", {0.5f, 0, -10}, {0, 0, 1}, layerBit(3), middle, 11},
        {"in front of the others", {0, 1.2f, -10}, {0, 0, 2}, kAllLayers, near, 9},
        {"nothing there", {3, 3, -10}, {0, 0, 1}, kAllLayers, nullptr, 0},
        {"behind the origin is not hit", {0, 1.2f, 0}, {0, 0, 1}, kAllLayers, far, 5},
        {"a slanted ray meets each plane elsewhere",
         {-4.8f, 0, -9.5f},
         {0.4f, 0, 1},
         kAllLayers,
         partBox,
         10 * std::sqrt(1.16f)},
        {"a child collider of a body", {-1, 0, -10}, {0, 0, 1}, kAllLayers, partBox, 10.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit2D h = physics.raycast3D(c.origin, c.direction, c.mask);
        EXPECT_EQ(h.collider, c.hit);
        // A miss has no collider whose plane could be compared below.
        if (!c.hit) continue;
        EXPECT_NEAR(h.distance, c.distance, 1e-3);
        EXPECT_NEAR(h.point.z, c.hit->transform().position().z, 1e-4);
    }
    RaycastHit2D h = physics.raycast3D({-1, 0, -10}, {0, 0, 1});
    EXPECT_EQ(h.rigidbody, rb);
    // With a body above the collider the hit object is the body's; the plain box in the next check
    // reports its own.
    EXPECT_EQ(h.hitObject(), &rb->gameObject());
    EXPECT_EQ(physics.raycast3D({0.5f, 0, -10}, {0, 0, 1}).hitObject(), &middle->gameObject());
}

TEST_F(PhysicsTest, PointQueryFindsTheNearestColliderOnTheMaskedLayers) {
    BoxCollider2D* low = box({0, 0, 2}, {2, 2});
    BoxCollider2D* high = box({0, 0, -2}, {1, 1});
    high->gameObject().setLayer(5);
    auto* ring = make("Ring")->addComponent<CircleCollider2D>();
    ring->setOffset({5, 0});
    // Both boxes cover this point; the one at z = -2 wins over z = 2.
    EXPECT_EQ(physics.overlapPoint({0.2f, 0.2f}), high);
    EXPECT_EQ(physics.overlapPoint({0.2f, 0.2f}, ~layerBit(5)), low);
    EXPECT_EQ(physics.overlapPoint({0.8f, 0.8f}), low);
    // The ring is centred on its offset, so x = 5.4 is 0.4 from the centre and inside, while 5.6
    // is outside.
    EXPECT_EQ(physics.overlapPoint({5.4f, 0}), ring);
    EXPECT_EQ(physics.overlapPoint({5.6f, 0}), nullptr);
    EXPECT_EQ(physics.overlapPoint({0.2f, 0.2f}, layerBit(7)), nullptr);
    // The plain 2D ray finds the first collider along its way.
    RaycastHit2D h = physics.raycast({-10, 0.2f}, {1, 0}, 100);
    // Depth plays no part here: low's left edge at x = -1 comes before high's at -0.5, so the
    // distance is 9.
    EXPECT_EQ(h.collider, low);
    EXPECT_NEAR(h.distance, 9, 1e-3);
}
