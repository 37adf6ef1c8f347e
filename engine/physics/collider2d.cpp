/*
 * Shared behaviour of the 2D colliders: joining and leaving the physics world, taking new settings
 * and answering shape queries. A geometry change only marks the collider, and its fixtures are
 * remade at the next step or query, while trigger, density, friction and bounciness go straight to
 * the existing fixtures. The public queries first bring the world up to date with syncNow, then
 * read the fixtures together with the slack values kept beside them. Without a world the setters
 * still store their values and the sync is skipped.
 */
#include "engine/physics/collider2d.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/box2d_bridge.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace eng {

Collider2D::~Collider2D() {
    if (world_) world_->removeCollider(*this);
}

// The setters share one warned_ flag, so after a refused value in one of them, later refusals in
// the others are silent too.
bool Collider2D::accept(const char* operation, bool ok) {
    return acceptFinite(*this, warned_, operation, ok);
}

void Collider2D::shapeChanged() {
    shapeDirty_ = true;
    if (world_) world_->markCollider(*this);
}

void Collider2D::setOffset(Vec2 o) {
    // An unchanged offset returns early, which spares a rebuild of the fixtures.
    if (!accept("setOffset", isFinite(o)) || o == offset_) return;
    offset_ = o;
    shapeChanged();
}

void Collider2D::setIsTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    for (b2Fixture* f : fixtures_) f->SetSensor(on);
}

void Collider2D::setDensity(float d) {
    if (!accept("setDensity", isFinite(d) && d >= 0) || d == density_) return;
    density_ = d;
    for (b2Fixture* f : fixtures_) f->SetDensity(d);
    // Box2D does not recompute a body's mass when a fixture's density changes, so the body has to
    // be marked. A static body of the collider's own has no mass to update.
    if (rigidbody_ && world_) world_->markMass(*rigidbody_);
}

void Collider2D::setFriction(float v) {
    if (!accept("setFriction", isFinite(v)) || v == friction_) return;
    friction_ = v;
    // Box2D mixes friction when a contact begins; touching contacts keep the old mix.
    for (b2Fixture* f : fixtures_) f->SetFriction(v);
}

void Collider2D::setBounciness(float v) {
    if (!accept("setBounciness", isFinite(v)) || v == bounciness_) return;
    bounciness_ = v;
    // As with friction, contacts that already exist keep the restitution they were mixed with.
    for (b2Fixture* f : fixtures_) f->SetRestitution(v);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (world_) world_->syncNow();
    return rigidbody_;
}

void Collider2D::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::find()) w->addCollider(*this);
}

void Collider2D::onDisable() {
    if (world_) world_->removeCollider(*this);
}

Rect Collider2D::bounds() const {
    if (world_) world_->syncNow();
    bool any = false;
    b2AABB box;
    for (b2Fixture* f : fixtures_) {
        const b2Transform& xf = f->GetBody()->GetTransform();
        const b2Shape* s = f->GetShape();
        for (int32 i = 0; i < s->GetChildCount(); ++i) {
            b2AABB one;
            s->ComputeAABB(&one, xf, i);
            // Polygons and edges may keep a skin for contacts beyond what was asked for; the
            // bounds (like the point test) show the shape as asked.
            float slack = s->GetType() == b2Shape::e_edge      ? edgeSlack_
                          : s->GetType() == b2Shape::e_polygon ? polygonSlack_
                                                               : s->m_radius;
            // ComputeAABB includes the full radius, so the part beyond the slack is taken off
            // again. An edge with no edge radius has m_radius kSkin and slack 0, so a level line
            // gets a height of 0 instead of 2 * kSkin. Circles use their own radius as slack and
            // lose nothing.
            float in = std::max(0.0f, s->m_radius - slack);
            one.lowerBound += b2Vec2(in, in);
            one.upperBound -= b2Vec2(in, in);
            if (any)
                box.Combine(one);
            else
                box = one;
            any = true;
        }
    }
    if (!any) {
        Vec3 p = transform().position();
        return {p.x, p.y, 0, 0};
    }
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

int Collider2D::shapeCount() const {
    if (world_) world_->syncNow();
    return int(fixtures_.size());
}

bool Collider2D::overlapPoint(Vec2 worldPoint) const {
    if (world_) world_->syncNow();
    return containsPoint(worldPoint);
}

// Does not sync, so the caller must have done it; overlapPoint does.
bool Collider2D::containsPoint(Vec2 p) const {
    b2Vec2 wp = toB2(p);
    for (b2Fixture* f : fixtures_) {
        const b2Shape* s = f->GetShape();
        const b2Transform& xf = f->GetBody()->GetTransform();
        switch (s->GetType()) {
            case b2Shape::e_circle:
                if (s->TestPoint(xf, wp)) return true;
                break;
            case b2Shape::e_polygon: {
                if (s->TestPoint(xf, wp)) return true;
                // TestPoint sees only the polygon's core and ignores its radius. With kSkin at
                // 0.01, a 1 x 1 box has a core reaching 0.49, so a point at 0.495 fails there but
                // lies 0.005 from the side, within the slack.
                if (polygonSlack_ <= 0) break;
                auto* poly = static_cast<const b2PolygonShape*>(s);
                Vec2 lp = fromB2(b2MulT(xf, wp));
                for (int32 i = 0; i < poly->m_count; ++i) {
                    Vec2 a = fromB2(poly->m_vertices[i]);
                    Vec2 b = fromB2(poly->m_vertices[(i + 1) % poly->m_count]);
                    if (segmentDistance(lp, a, b) <= polygonSlack_) return true;
                }
                break;
            }
            case b2Shape::e_edge: {
                // A line without an edge radius has no inside, so no point counts as in it.
                if (edgeSlack_ <= 0) break;
                auto* edge = static_cast<const b2EdgeShape*>(s);
                Vec2 lp = fromB2(b2MulT(xf, wp));
                if (segmentDistance(lp, fromB2(edge->m_vertex1), fromB2(edge->m_vertex2)) <=
                    edgeSlack_)
                    return true;
                break;
            }
            default:
                break;
        }
    }
    return false;
}

}  // namespace eng
