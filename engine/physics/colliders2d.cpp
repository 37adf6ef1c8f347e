/*
 * Turns each collider's settings into Box2D shapes. Setters refuse values that are not finite,
 * store the rest and call shapeChanged; the work happens later in buildShapes, which maps local
 * points through the given affine map into the body's frame and appends to the ShapeList. Negative
 * sizes and radii are stored as given and made positive only while building. Shapes too small for
 * Box2D are left out, so a collider may end up with none. The slack values written to the list
 * tell the bounds and point tests how much of a shape's radius was really asked for.
 */
#include "engine/physics/colliders2d.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/box2d_bridge.h"

namespace eng {

namespace {

// An empty list passes, so setPoints accepts one; such a collider simply builds no shapes.
bool finite(const std::vector<Vec2>& pts) {
    return std::all_of(pts.begin(), pts.end(), [](Vec2 p) { return isFinite(p); });
}

/// A box (or the middle of a capsule) from its centre, half sizes and axis in body space.
/// The core is made kSkin smaller so the outside is where it was asked to be.
void addBox(ShapeList& out, Vec2 centre, Vec2 axisX, float hx, float hy, float extraRadius) {
    const float minHalf = 2 * b2_linearSlop;
    // A half size below b2_linearSlop is too thin for a polygon, so no box is made.
    if (hx < minHalf / 2 || hy < minHalf / 2) return;
    // Thin boxes get a thinner skin so that the core keeps a half size of at least b2_linearSlop.
    // With a slop of 0.005 and half sizes 0.5 and 0.008, the skin is 0.003 and the core 0.005
    // high, which still adds up to 0.008.
    float skin = std::min({kSkin, hx - minHalf / 2, hy - minHalf / 2});
    skin = std::max(skin, 0.0f);
    b2PolygonShape s;
    s.SetAsBox(hx - skin, hy - skin, toB2(centre), std::atan2(axisX.y, axisX.x));
    s.m_radius = skin + extraRadius;
    out.polygons.push_back(s);
    // The whole radius was asked for here, skin included, so all of it counts as inside. The
    // largest value wins because the list holds one slack for all its polygons.
    out.polygonSlack = std::max(out.polygonSlack, s.m_radius);
}

void addCircle(ShapeList& out, Vec2 centre, float radius) {
    // Written as a negated comparison so that a NaN radius is refused as well.
    if (!(radius > b2_linearSlop / 2)) return;
    b2CircleShape s;
    s.m_p = toB2(centre);
    s.m_radius = radius;
    out.circles.push_back(s);
}

}  // namespace

// --- box ---------------------------------------------------------------------------------

void BoxCollider2D::describe(Fields<BoxCollider2D>& f) {
    describeCommon(f);
    f.field("size", &BoxCollider2D::size_).field("edgeRadius", &BoxCollider2D::edgeRadius_);
}

void BoxCollider2D::setSize(Vec2 s) {
    if (!accept("setSize", isFinite(s)) || s == size_) return;
    size_ = s;
    shapeChanged();
}

void BoxCollider2D::setEdgeRadius(float r) {
    if (!accept("setEdgeRadius", isFinite(r)) || r == edgeRadius_) return;
    edgeRadius_ = r;
    shapeChanged();
}

void BoxCollider2D::buildShapes(ShapeList& out, const Affine2& m) const {
    Vec2 ax = m.applyVector({1, 0}), ay = m.applyVector({0, 1});
    float sx = ax.length(), sy = ay.length();
    float radius = std::fabs(edgeRadius_) * m.maxScale();
    Vec2 centre = m.apply(offset_);
    float hx = std::fabs(size_.x) * 0.5f * sx, hy = std::fabs(size_.y) * 0.5f * sy;
    // The mapped axes must still be at right angles, to within a cosine of 1e-4, for a turned box
    // to describe the result. A zero scale also fails here and is then refused by usablePolygon,
    // since corners coincide.
    if (sx > 0 && sy > 0 && std::fabs(dot(ax, ay)) <= 1e-4f * sx * sy) {
        addBox(out, centre, ax / sx, hx, hy, radius);
        return;
    }
    // Sheared by a rotated parent's uneven scale: the corners as a polygon.
    Vec2 h{std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f};
    // The half sizes stay unscaled here because the map applies the scale to each corner. A
    // mirroring map reverses the winding, which does no harm as Set builds its own hull.
    Vec2 pts[4] = {m.apply(offset_ + Vec2{-h.x, -h.y}), m.apply(offset_ + Vec2{h.x, -h.y}),
                   m.apply(offset_ + Vec2{h.x, h.y}), m.apply(offset_ + Vec2{-h.x, h.y})};
    if (!usablePolygon(pts, 4)) return;
    b2Vec2 bp[4] = {toB2(pts[0]), toB2(pts[1]), toB2(pts[2]), toB2(pts[3])};
    b2PolygonShape s;
    s.Set(bp, 4);
    s.m_radius = kSkin + radius;
    out.polygons.push_back(s);
    // The core has the full size here, so kSkin lies outside what was asked for and is left out of
    // the slack.
    out.polygonSlack = std::max(out.polygonSlack, radius);
}

// --- circle ------------------------------------------------------------------------------

void CircleCollider2D::describe(Fields<CircleCollider2D>& f) {
    describeCommon(f);
    f.field("radius", &CircleCollider2D::radius_);
}

void CircleCollider2D::setRadius(float r) {
    if (!accept("setRadius", isFinite(r)) || r == radius_) return;
    radius_ = r;
    shapeChanged();
}

void CircleCollider2D::buildShapes(ShapeList& out, const Affine2& m) const {
    // Box2D has no ellipses, so uneven scale uses the larger factor: radius 0.5 scaled by (2, 1)
    // becomes 1.
    addCircle(out, m.apply(offset_), std::fabs(radius_) * m.maxScale());
}

// --- capsule -----------------------------------------------------------------------------

void CapsuleCollider2D::describe(Fields<CapsuleCollider2D>& f) {
    describeCommon(f);
    f.field("size", &CapsuleCollider2D::size_).field("direction", &CapsuleCollider2D::direction_);
}

void CapsuleCollider2D::setSize(Vec2 s) {
    if (!accept("setSize", isFinite(s)) || s == size_) return;
    size_ = s;
    shapeChanged();
}

void CapsuleCollider2D::setDirection(CapsuleDirection2D d) {
    if (d == direction_) return;
    direction_ = d;
    shapeChanged();
}

void CapsuleCollider2D::buildShapes(ShapeList& out, const Affine2& m) const {
    bool vertical = direction_ == CapsuleDirection2D::Vertical;
    float along = std::fabs(vertical ? size_.y : size_.x);
    float across = std::fabs(vertical ? size_.x : size_.y);
    // The default 0.5 x 1 vertical capsule gives r 0.25 and half 0.25: end centres 0.5 apart plus
    // two radii make the height of 1. Set to horizontal, half becomes 0 and only a circle of
    // radius 0.25 remains.
    float r = std::min(along, across) * 0.5f;
    float half = std::max(0.0f, along * 0.5f - r);
    Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
    Vec2 p1 = m.apply(offset_ - axis * half), p2 = m.apply(offset_ + axis * half);
    Vec2 side = m.applyVector(vertical ? Vec2{1, 0} : Vec2{0, 1});
    // The radius follows the scale across the capsule only, which keeps the ends round.
    float rb = r * side.length();
    Vec2 d = p2 - p1;
    float len = d.length();
    if (len < b2_linearSlop) {
        addCircle(out, (p1 + p2) * 0.5f, rb);
        return;
    }
    addCircle(out, p1, rb);
    addCircle(out, p2, rb);
    // The box spans the two end centres, and its skin is taken from its own size, so its sides
    // stay flush with the circles.
    addBox(out, (p1 + p2) * 0.5f, d / len, len * 0.5f, rb, 0);
}

// --- polygon -----------------------------------------------------------------------------

void PolygonCollider2D::describe(Fields<PolygonCollider2D>& f) {
    describeCommon(f);
    f.field("points", &PolygonCollider2D::points_);
}

void PolygonCollider2D::setPoints(std::vector<Vec2> pts) {
    if (!accept("setPoints", finite(pts)) || pts == points_.points) return;
    points_.points = std::move(pts);
    shapeChanged();
}

void PolygonCollider2D::buildShapes(ShapeList& out, const Affine2& m) const {
    std::vector<Vec2> pts;
    pts.reserve(points_.points.size());
    // The offset is added before mapping, so it scales and turns with the object.
    for (Vec2 p : points_.points) pts.push_back(m.apply(p + offset_));
    std::vector<std::vector<Vec2>> pieces;
    // The result can be ignored: when nothing usable is left, pieces is empty and no shape is
    // added. No piece exceeds b2_maxPolygonVertices points, which is what keeps the writes to bp
    // in range.
    convexPieces(pts, pieces);
    b2Vec2 bp[b2_maxPolygonVertices];
    for (auto& piece : pieces) {
        for (size_t i = 0; i < piece.size(); ++i) bp[i] = toB2(piece[i]);
        b2PolygonShape s;
        s.Set(bp, int32(piece.size()));
        // The shape keeps Box2D's default skin and polygonSlack is not raised, so point tests use
        // the exact outline.
        out.polygons.push_back(s);
    }
}

// --- edge --------------------------------------------------------------------------------

void EdgeCollider2D::describe(Fields<EdgeCollider2D>& f) {
    describeCommon(f);
    f.field("points", &EdgeCollider2D::points_).field("edgeRadius", &EdgeCollider2D::edgeRadius_);
}

void EdgeCollider2D::setPoints(std::vector<Vec2> pts) {
    if (!accept("setPoints", finite(pts)) || pts == points_.points) return;
    points_.points = std::move(pts);
    shapeChanged();
}

void EdgeCollider2D::setEdgeRadius(float r) {
    if (!accept("setEdgeRadius", isFinite(r)) || r == edgeRadius_) return;
    edgeRadius_ = r;
    shapeChanged();
}

void EdgeCollider2D::buildShapes(ShapeList& out, const Affine2& m) const {
    float radius = std::fabs(edgeRadius_) * m.maxScale();
    Vec2 prev{};
    bool have = false;
    for (Vec2 p : points_.points) {
        Vec2 q = m.apply(p + offset_);
        // Distance is measured from the last point kept, so short steps add up: with a slop of
        // 0.005 and steps of 0.002, the third point is 0.006 away and gets joined.
        if (have && (q - prev).length() < b2_linearSlop) continue;
        if (have) {
            b2EdgeShape s;
            s.SetTwoSided(toB2(prev), toB2(q));
            // Never thinner than Box2D's usual skin, so bodies do not sink into the line.
            s.m_radius = std::max(kSkin, radius);
            out.edges.push_back(s);
        }
        prev = q;
        have = true;
    }
    // Holds the radius asked for, not the kSkin minimum used for contacts.
    out.edgeSlack = radius;
}

}  // namespace eng
