// Inside the physics library only: conversions to Box2D and the shape list colliders fill.
#pragma once

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"

namespace eng {

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(b2Vec2 v) {
    return {v.x, v.y};
}

/// Box2D keeps a thin skin around polygons so resting contacts stay stable; boxes are made
/// that much smaller so that their outside matches the size asked for.
inline constexpr float kSkin = b2_polygonRadius;

struct ShapeList {
    std::vector<b2CircleShape> circles;
    std::vector<b2PolygonShape> polygons;
    std::vector<b2EdgeShape> edges;
    float polygonSlack = 0;  // see Collider2D::polygonSlack_
    float edgeSlack = 0;
    void clear() {
        circles.clear();
        polygons.clear();
        edges.clear();
        polygonSlack = edgeSlack = 0;
    }
    size_t size() const { return circles.size() + polygons.size() + edges.size(); }
};

/// Box2D reports contacts from inside its step; they are only written down here.
class ContactRecorder final : public b2ContactListener {
public:
    explicit ContactRecorder(PhysicsWorld& w) : world_(w) {}
    void BeginContact(b2Contact* c) override { world_.recordContact(c, true); }
    void EndContact(b2Contact* c) override { world_.recordContact(c, false); }

private:
    PhysicsWorld& world_;
};

/// The local -> world map of an object's xy plane.
Affine2 objectToWorld(const GameObject& obj);
/// `objToWorld` followed by world -> the frame of a body at `pos` turned by `angle` radians.
Affine2 intoBodyFrame(const Affine2& objToWorld, Vec2 pos, float angle);
/// The 2D pose an object's transform gives its body: position and turn in radians.
void bodyPose(const GameObject& obj, Vec2& pos, float& angle);

/// Cuts a simple polygon into convex pieces Box2D accepts (at most 8 points each, not
/// degenerate). Points may wind either way; returns false if nothing usable was left.
bool convexPieces(const std::vector<Vec2>& pts, std::vector<std::vector<Vec2>>& out);
/// Whether Box2D can make a polygon of these points without collapsing it.
bool usablePolygon(const Vec2* pts, int n);

/// Distance from p to segment ab.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b);

}  // namespace eng
