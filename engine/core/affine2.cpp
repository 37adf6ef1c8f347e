/*
 * Composes, inverts, compares and builds 2D affine maps.
 */
#include "engine/core/affine2.h"

namespace eng {

bool Affine2::nearlyEqual(const Affine2& o, float eps) const {
    return std::fabs(a - o.a) <= eps && std::fabs(b - o.b) <= eps && std::fabs(c - o.c) <= eps &&
           std::fabs(d - o.d) <= eps && std::fabs(tx - o.tx) <= eps && std::fabs(ty - o.ty) <= eps;
}

Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-20f) return {0, 0, 0, 0, 1e30f, 1e30f};
    float id = 1 / det;
    // Inverts the linear part first, since the translation below is the old one sent through it
    // and negated: scale 2 with tx 6 gives a 0.5 and tx -3, taking 6 back to 0.
    Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// Scales first, then turns, then moves.
Affine2 Affine2::trs(Vec2 t, float turn, Vec2 s) {
    float cs = std::cos(turn), sn = std::sin(turn);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

}  // namespace eng
