// A 2D affine map, x' = a·x + c·y + tx, y' = b·x + d·y + ty: the one type that the physics
// (a collider's shape in its body's frame) and the interface (a canvas element's placement)
// both use.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace eng {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float scaleX() const { return std::sqrt(a * a + b * b); }
    float scaleY() const { return std::sqrt(c * c + d * d); }
    float maxScale() const { return std::max(scaleX(), scaleY()); }
    bool nearlyEqual(const Affine2& o, float eps = 1e-6f) const;
    Affine2 operator*(const Affine2& o) const;  ///< this after o
    /// The inverse; a degenerate map (zero scale) inverts to one that sends all to a point
    /// far away, so hit tests miss rather than divide by zero.
    Affine2 inverse() const;
    static Affine2 trs(Vec2 t, float turnRadians, Vec2 s);
};

}  // namespace eng
