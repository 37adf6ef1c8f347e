// Geometry helpers of the physics library: frames and polygon cutting.
#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/box2d_bridge.h"
#include "engine/physics/physics_types.h"

namespace eng {

// Returns `ok` unchanged, so the caller does the finiteness test and must leave its state alone on
// false. `warned` belongs to the caller: once set, it silences every later operation that passes
// the same flag.
bool acceptFinite(const Component& c, bool& warned, const char* operation, bool ok) {
    if (!ok && !warned) {
        warned = true;
        logWarning(c.typeName() + "." + operation + " on '" + c.gameObject().path() +
                   "': ignored a value that is not a finite number; nothing was changed (further "
                   "ones are ignored silently)");
    }
    return ok;
}

// Keeps the x and y parts of the matrix's x axis, y axis and translation; z is dropped.
Affine2 objectToWorld(const GameObject& obj) {
    Mat4 m = obj.transform().localToWorld();
    return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]};
}

// The axes are only rotated, so the object's scale stays in the result, while the translation is
// first taken relative to `pos`. With `pos` (1, 0), a quarter turn and a translation of (1, 2),
// the offset (0, 2) becomes (2, 0).
Affine2 intoBodyFrame(const Affine2& w, Vec2 pos, float angle) {
    float cs = std::cos(angle), sn = std::sin(angle);
    // R(-angle) · (p - pos)
    auto rot = [&](float x, float y) { return Vec2{cs * x + sn * y, -sn * x + cs * y}; };
    Vec2 c0 = rot(w.a, w.b), c1 = rot(w.c, w.d), t = rot(w.tx - pos.x, w.ty - pos.y);
    return {c0.x, c0.y, c1.x, c1.y, t.x, t.y};
}

// The angle is in radians, read from where the rotation takes the x axis. Without a parent, local
// values already are world values.
void bodyPose(const GameObject& obj, Vec2& pos, float& angle) {
    const Transform& t = obj.transform();
    pos = obj.parent() ? t.position().xy() : t.localPosition().xy();
    Quat q = obj.parent() ? t.rotation() : t.localRotation();
    Vec3 r = q * Vec3{1, 0, 0};
    angle = std::atan2(r.y, r.x);
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.sqrLength();
    // Clamping keeps the nearest point between the ends; a zero-length segment uses `a` and avoids
    // dividing by zero.
    float t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0;
    return (p - (a + ab * t)).length();
}

namespace {

// Positive for counter-clockwise outlines, which `convexPieces` relies on to choose the winding.
float signedArea(const std::vector<Vec2>& p) {
    float s = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) s += cross(p[i], p[(i + 1) % n]);
    return s * 0.5f;
}

// Expects counter-clockwise order; straight corners (cross product 0) pass.
bool isConvexCcw(const std::vector<Vec2>& p) {
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        if (cross(b - a, c - b) < 0) return false;
    }
    return true;
}

// Needs a, b, c counter-clockwise; points on the border count as inside.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(b - a, p - a) >= 0 && cross(c - b, p - b) >= 0 && cross(a - c, p - c) >= 0;
}

}  // namespace

bool usablePolygon(const Vec2* pts, int n) {
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    const float weld = b2_linearSlop * b2_linearSlop;
    float area = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j)
            if ((pts[i] - pts[j]).sqrLength() <= weld) return false;
        // Sums twice the signed area, hence the half below; `fabs` there accepts either winding.
        area += cross(pts[i], pts[(i + 1) % n]);
    }
    return std::fabs(area) * 0.5f > 10 * b2_epsilon;
}

// Appends to `out`, keeping what it already holds, and returns true only if at least one piece was
// added.
bool convexPieces(const std::vector<Vec2>& in, std::vector<std::vector<Vec2>>& out) {
    // Drop repeated points (closing point included), then wind counter-clockwise.
    std::vector<Vec2> p;
    for (Vec2 v : in)
        if (p.empty() || (v - p.back()).sqrLength() > b2_linearSlop * b2_linearSlop) p.push_back(v);
    while (p.size() > 1 && (p.front() - p.back()).sqrLength() <= b2_linearSlop * b2_linearSlop)
        p.pop_back();
    if (p.size() < 3) return false;
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());

    size_t before = out.size();
    if (isConvexCcw(p)) {
        // A fan of pieces of at most 8 points sharing the first point.
        const size_t maxN = b2_maxPolygonVertices;
        // Each piece starts at the previous one's last point, so neighbours share an edge. With 10
        // points and a maximum of 8, the pieces are 0 to 7, then 0, 7, 8, 9.
        for (size_t start = 1; start + 1 < p.size(); start += maxN - 2) {
            std::vector<Vec2> piece{p[0]};
            for (size_t i = start; i < p.size() && piece.size() < maxN; ++i) piece.push_back(p[i]);
            if (usablePolygon(piece.data(), int(piece.size()))) out.push_back(std::move(piece));
        }
        return out.size() > before;
    }

    // Ear clipping: fine for the few dozen points a hand-made outline has.
    std::vector<Vec2> rest = p;
    // Each pass removes one point or breaks out, so this is only a backstop.
    int guard = int(rest.size() * rest.size()) + 8;
    while (rest.size() > 3 && guard-- > 0) {
        size_t n = rest.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = rest[(i + n - 1) % n], b = rest[i], c = rest[(i + 1) % n];
            float turn = cross(b - a, c - b);
            if (std::fabs(turn) <= 1e-9f) {  // a point on a straight edge adds nothing
                rest.erase(rest.begin() + long(i));
                clipped = true;
                break;
            }
            if (turn < 0) continue;  // reflex corner
            bool empty = true;
            // Any other point inside or on the candidate triangle blocks the cut.
            for (size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
                if (inTriangle(rest[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            Vec2 tri[3] = {a, b, c};
            if (usablePolygon(tri, 3)) out.push_back({a, b, c});
            // The corner goes even if its triangle was too thin to keep, so cutting continues.
            rest.erase(rest.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-intersecting outline: keep what was cut
    }
    // The last three points form the final piece; a larger remainder is dropped.
    if (rest.size() == 3 && usablePolygon(rest.data(), 3)) out.push_back(rest);
    return out.size() > before;
}

}  // namespace eng
