// Small vector, quaternion and colour types shared by every engine layer.
// Units: scene units for positions, radians unless a name says degrees.
#pragma once

#include <algorithm>
#include <cmath>

namespace eng {

inline constexpr float kPi = 3.14159265358979323846f;
// Multiply degrees by this to get radians: 180 * kDeg2Rad is kPi.
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares exactly, with no tolerance, so results of different calculations may differ in the
    // last bits.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root where only the order of lengths matters; compare it with a squared
    // limit.
    constexpr float sqrLength() const { return x * x + y * y; }
    Vec2 normalized() const {
        float l = length();
        // A length of 1e-12 or less gives the zero vector instead of dividing by almost nothing,
        // so the result is not always of length 1. A NaN length fails the test too and also gives
        // zero.
        return l > 1e-12f ? *this / l : Vec2{};
    }
};
inline constexpr float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
// The z part of the 3D cross product: positive when b lies counter-clockwise from a, as (1, 0) and
// (0, 1) give 1.
inline constexpr float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is expected and lands at z = 0.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        float l = length();
        // Follows the same rule as Vec2: a vector too short to have a direction becomes zero.
        return l > 1e-12f ? *this / l : Vec3{};
    }
};
inline constexpr float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Order matters: x cross y gives +z, and swapping the arguments flips the sign.
inline constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Multiplies axis by axis: (2, 3, 1) and (4, 5, 6) give (8, 15, 6).
inline constexpr Vec3 scaleEach(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

/// Unit quaternion for rotations. The view axis is z: a "turn" is a rotation about +z,
/// counter-clockwise seen from the camera for positive angles.
struct Quat {
    // The default is the identity rotation, which needs w = 1; four zeros would not be a rotation.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static Quat axisAngle(Vec3 axis, float radians) {
        // Callers may pass an axis of any usable length; without this step the result would not be
        // a unit quaternion.
        Vec3 a = axis.normalized();
        // Half the angle, because rotating a vector applies the quaternion twice, once on each
        // side. A turn of 90 degrees about z gives z and w of about 0.707.
        float s = std::sin(radians * 0.5f);
        return {a.x * s, a.y * s, a.z * s, std::cos(radians * 0.5f)};
    }
    /// Rotation about the view axis (z) by `degrees`.
    static Quat turnDegrees(float degrees) { return axisAngle({0, 0, 1}, degrees * kDeg2Rad); }
    /// Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
    static Quat eulerDegrees(Vec3 e) {
        // The rightmost factor acts first, which is what gives the order z, x, y.
        return axisAngle({0, 1, 0}, e.y * kDeg2Rad) * axisAngle({1, 0, 0}, e.x * kDeg2Rad) *
               axisAngle({0, 0, 1}, e.z * kDeg2Rad);
    }
    // The product applies o first and then this rotation; swapping the two generally gives a
    // different result.
    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 q{x, y, z};
        // A shorter form of q * v * inverse(q), valid only at unit length. For 90 degrees about z
        // and v = (1, 0, 0), t is (0, 1.414, 0), t * w is (0, 1, 0) and cross(q, t) is (-1, 0, 0),
        // which sum to (0, 1, 0).
        Vec3 t = cross(q, v) * 2.0f;
        return v + t * w + cross(q, t);
    }
    // Negating the vector part is the inverse only at unit length; call normalized() first if the
    // value may have drifted.
    constexpr Quat inverse() const { return {-x, -y, -z, w}; }
    // Compares components, so q and -q count as different although they rotate alike.
    constexpr bool operator==(const Quat&) const = default;
    Quat normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        // Falls back to the identity, not to zeros, so the result can still be used as a rotation.
        return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
    /// The angle about z in degrees, in (-180, 180]; exact for pure turns.
    float turnDegrees() const {
        // Measures where the x axis lands in the xy plane. With a tilt about x or y this is only
        // the heading of that axis, not the whole rotation.
        Vec3 r = (*this) * Vec3{1, 0, 0};
        return std::atan2(r.y, r.x) * kRad2Deg;
    }
    Vec3 forward() const { return (*this) * Vec3{0, 0, 1}; }
    Vec3 up() const { return (*this) * Vec3{0, 1, 0}; }
    Vec3 right() const { return (*this) * Vec3{1, 0, 0}; }
};
// Both inputs should be unit length, because their dot product is used as the cosine of an angle.
// t is not clamped: 0 gives a, and 1 gives b or its equivalent negative.
Quat slerp(Quat a, Quat b, float t);

/// Linear RGBA colour, each channel 0..1.
struct Color {
    // The default is opaque white, which leaves a colour unchanged when multiplied with it.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

inline constexpr float clamp01(float v) {
    // NaN fails both comparisons and comes back unchanged, so this does not replace an isFinite
    // check.
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline constexpr float lerp(float a, float b, float t) {
    // t is not clamped: lerp(10, 20, 1.5f) gives 25. Pass t through clamp01 to stay between the
    // ends.
    return a + (b - a) * t;
}
inline constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
inline constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline constexpr Color lerp(Color a, Color b, float t) {
    // Alpha is blended like the other channels and does not weight them.
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
// False for both infinities and NaN; the vector overloads need every component to be finite.
inline bool isFinite(float v) {
    return std::isfinite(v);
}
inline bool isFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool isFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// An axis-aligned rectangle: position of the lower-left corner and size.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool contains(Vec2 p) const {
        // All four edges count as inside, so a point on the border shared by two rectangles is in
        // both. A negative width or height contains nothing.
        return p.x >= x && p.y >= y && p.x <= x + w && p.y <= y + h;
    }
    constexpr bool operator==(const Rect&) const = default;
};

/// Column-major 4x4 matrix (for cameras and GL).
struct Mat4 {
    // Starts as the identity. Mat4::ortho depends on this, as it leaves the zeros and m[15] = 1
    // untouched.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    static Mat4 ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    Mat4 operator*(const Mat4& o) const;
    // Takes w as 1 and ignores the bottom row, so there is no perspective divide.
    Vec3 transformPoint(Vec3 p) const;
    // Correct only when the bottom row is 0, 0, 0, 1, as in matrices from trs and ortho and their
    // products.
    Mat4 inverseAffine() const;
};

}  // namespace eng
