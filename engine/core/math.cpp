/*
 * Holds the longer quaternion and matrix routines. Matrices are column-major: the element at (row,
 * column) is m[column * 4 + row], which puts the translation in m[12] to m[14]. trs and ortho
 * build matrices, operator* chains them, and transformPoint applies the result to a point.
 */
#include "engine/core/math.h"

namespace eng {

Quat slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation; flipping one makes the blend take the
    // shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Here th is under about 0.032 radians and sin(th) nears zero, so a normalised lerp replaces
    // the division by s below.
    if (d > 0.9995f) {
        return Quat{lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t), lerp(a.w, b.w, t)}
            .normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
    // The columns are the rotated, scaled axes, so a point is scaled first, then rotated, then
    // moved.
    Vec3 ax = r * Vec3{s.x, 0, 0}, ay = r * Vec3{0, s.y, 0}, az = r * Vec3{0, 0, s.z};
    Mat4 o;
    o.m[0] = ax.x;
    o.m[1] = ax.y;
    o.m[2] = ax.z;
    o.m[3] = 0;
    o.m[4] = ay.x;
    o.m[5] = ay.y;
    o.m[6] = ay.z;
    o.m[7] = 0;
    o.m[8] = az.x;
    o.m[9] = az.y;
    o.m[10] = az.z;
    o.m[11] = 0;
    o.m[12] = t.x;
    o.m[13] = t.y;
    o.m[14] = t.z;
    o.m[15] = 1;
    return o;
}

Mat4 Mat4::ortho(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    // Maps l..r to -1..1: with l = 0 and r = 800, x = 800 gives 2 - 1 = 1. The two bounds of each
    // pair must differ.
    o.m[0] = 2 / (r - l);
    o.m[5] = 2 / (t - b);
    o.m[10] = -2 / (f - n);
    o.m[12] = -(r + l) / (r - l);
    o.m[13] = -(t + b) / (t - b);
    o.m[14] = -(f + n) / (f - n);
    return o;
}

// The right-hand matrix acts on a point first, so parent * child takes child space to parent
// space.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Mat4 Mat4::inverseAffine() const {
    // Inverse of the upper 3x3 by cofactors, then the translation.
    const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6],
                i = m[10];
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A zero determinant, as from a scale of 0 on one axis, yields a zero 3x3 part instead of
    // infinities.
    float inv = det != 0 ? 1 / det : 0;
    Mat4 r;
    r.m[0] = (e * i - f * h) * inv;
    r.m[4] = (c * h - b * i) * inv;
    r.m[8] = (b * f - c * e) * inv;
    r.m[1] = (f * g - d * i) * inv;
    r.m[5] = (a * i - c * g) * inv;
    r.m[9] = (c * d - a * f) * inv;
    r.m[2] = (d * h - e * g) * inv;
    r.m[6] = (b * g - a * h) * inv;
    r.m[10] = (a * e - b * d) * inv;
    Vec3 t{m[12], m[13], m[14]};
    // Undoing "rotate and scale, then move" means moving back first, so the new offset is the old
    // one negated and put through the inverted 3x3.
    r.m[12] = -(r.m[0] * t.x + r.m[4] * t.y + r.m[8] * t.z);
    r.m[13] = -(r.m[1] * t.x + r.m[5] * t.y + r.m[9] * t.z);
    r.m[14] = -(r.m[2] * t.x + r.m[6] * t.y + r.m[10] * t.z);
    return r;
}

}  // namespace eng
