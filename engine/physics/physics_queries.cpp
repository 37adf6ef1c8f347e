// Ray and point queries of the physics world.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/box2d_bridge.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"

namespace eng {

namespace {

/// Colliders whose fixtures' boxes hold a point (each collider once).
class PointCandidates final : public b2QueryCallback {
public:
    // Borrows the caller's vector, which must outlive the query and start out empty.
    PointCandidates(std::vector<Collider2D*>& out, LayerMask mask) : out_(out), mask_(mask) {}
    bool ReportFixture(b2Fixture* f) override {
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        if (c && (mask_ & layerBit(c->gameObject().layer())) &&
            std::find(out_.begin(), out_.end(), c) == out_.end())
            out_.push_back(c);
        // True keeps the query going, as overlapping colliders are all wanted for the exact test
        // that follows.
        return true;
    }

private:
    std::vector<Collider2D*>& out_;
    LayerMask mask_;
};

// Box2D reports fixtures in no particular order. Returning the fraction shortens the ray to that
// hit, so a later report can only be nearer and the last one stored is the closest.
class ClosestRay final : public b2RayCastCallback {
public:
    explicit ClosestRay(LayerMask mask) : mask_(mask) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        if (!c || !(mask_ & layerBit(c->gameObject().layer()))) return -1;  // look past it
        hit = c;
        at = point;
        this->normal = normal;
        polygon = f->GetShape()->GetType() == b2Shape::e_polygon;
        this->fraction = fraction;
        return fraction;  // only nearer hits from now on
    }
    Collider2D* hit = nullptr;
    b2Vec2 at, normal;
    bool polygon = false;
    float fraction = 1;

private:
    LayerMask mask_;
};

// Without a parent the local position is already the world position, so the cheaper read will do.
float worldZ(const Collider2D& c) {
    const GameObject& o = c.gameObject();
    return o.parent() ? o.transform().position().z : o.transform().localPosition().z;
}

}  // namespace

Collider2D* PhysicsWorld::overlapPoint(Vec2 p, LayerMask mask) {
    // Must come before scratchColliders_ is filled: flush can reach createBody, which uses the
    // same vector.
    syncNow();
    if (!isFinite(p)) return nullptr;
    scratchColliders_.clear();
    PointCandidates q(scratchColliders_, mask);
    b2AABB box;
    // The tree compares bounding boxes only, so a tiny box around the point gathers candidates and
    // containsPoint decides.
    box.lowerBound = {p.x - 1e-4f, p.y - 1e-4f};
    box.upperBound = {p.x + 1e-4f, p.y + 1e-4f};
    world_->QueryAABB(&q, box);
    Collider2D* best = nullptr;
    float bestZ = 0;
    for (Collider2D* c : scratchColliders_) {
        if (!c->containsPoint(p)) continue;
        float z = worldZ(*c);
        // The smallest z wins, and equal z goes to the collider registered first. With z 0 for
        // both, order 2 beats order 5 whatever order the tree reported them in.
        if (!best || z < bestZ || (z == bestZ && c->order_ < best->order_)) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

RaycastHit2D PhysicsWorld::raycast3D(Vec3 origin, Vec3 direction, LayerMask mask) {
    syncNow();
    float len = direction.length();
    // Written as !(len > 0) so that a NaN length is turned away together with zero.
    if (!isFinite(origin) || !isFinite(direction) || !(len > 0)) return {};
    Vec3 d = direction / len;
    if (std::fabs(d.z) < 1e-6f) {
        // A ray within a plane of constant z: the first collider along it in 2D.
        RaycastHit2D h = raycast(origin.xy(), d.xy(), 1e6f, mask);
        h.point.z = origin.z;
        return h;
    }
    // Straight along the view axis the ray meets every plane at the same x, y; then Box2D's
    // tree finds the candidates. Any other ray is checked against every collider's plane.
    bool straight = std::fabs(d.x) < 1e-6f && std::fabs(d.y) < 1e-6f;
    scratchColliders_.clear();
    if (straight) {
        PointCandidates q(scratchColliders_, mask);
        b2AABB box;
        box.lowerBound = {origin.x - 1e-4f, origin.y - 1e-4f};
        box.upperBound = {origin.x + 1e-4f, origin.y + 1e-4f};
        world_->QueryAABB(&q, box);
    } else {
        for (Collider2D* c : colliders_)
            if (!c->fixtures_.empty() && (mask & layerBit(c->gameObject().layer())))
                scratchColliders_.push_back(c);
    }
    RaycastHit2D best;
    float bestT = std::numeric_limits<float>::infinity();
    for (Collider2D* c : scratchColliders_) {
        // Where the ray crosses the collider's plane: from z -10 with d.z = 1, a collider at z 0
        // gives t = 10. Since d has length 1, t is also the distance.
        float t = (worldZ(*c) - origin.z) / d.z;
        // Planes behind the origin are skipped, and so are those beyond the best hit. An equal t
        // goes on to the tie-break by order below.
        if (t < 0 || t > bestT) continue;
        Vec3 p = origin + d * t;
        if (!c->containsPoint(p.xy())) continue;
        if (t == bestT && best.collider && c->order_ > best.collider->order_) continue;
        bestT = t;
        best.collider = c;
        best.point = p;
        best.distance = t;
    }
    if (best.collider) best.rigidbody = best.collider->rigidbody_;
    return best;
}

RaycastHit2D PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    syncNow();
    Vec2 d = direction.normalized();
    if (!isFinite(origin) || !isFinite(d) || d.sqrLength() == 0 || !(distance > 0)) return {};
    ClosestRay cb(mask);
    // The cap turns an infinite distance into a finite end point for Box2D.
    Vec2 end = origin + d * std::min(distance, 1e6f);
    world_->RayCast(&cb, toB2(origin), toB2(end));
    RaycastHit2D h;
    if (!cb.hit) return h;
    Vec2 at = fromB2(cb.at);
    if (cb.polygon && cb.hit->polygonSlack_ > 0) {
        // Box2D meets a box's core; its outside lies the skin further out along the normal.
        float along = std::fabs(dot(d, fromB2(cb.normal)));
        // The hit moves back along the ray until it has left the skin: a slack of 0.01 met at
        // along = 0.5 needs 0.02. Near-grazing rays are left alone, since the division would throw
        // the point far off.
        if (along > 1e-3f) at -= d * (cb.hit->polygonSlack_ / along);
    }
    h.collider = cb.hit;
    h.rigidbody = cb.hit->rigidbody_;
    h.point = Vec3(at);
    // Measured after the shift above, so distance and point agree.
    h.distance = (at - origin).length();
    return h;
}

}  // namespace eng
