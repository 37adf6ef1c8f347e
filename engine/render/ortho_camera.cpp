/*
 * Converts points between screen pixels, the camera's 0..1 viewport and the world, and builds the
 * matrix that draws the same view. Viewport space is the middle step between screen and world, and
 * z travels through as the distance in front of the camera. Rectangle, aspect and axes are worked
 * out anew on each call, so results follow the camera's current fields.
 */
#include "engine/render/ortho_camera.h"

#include <cmath>

namespace eng {

namespace {

struct Axes {
    Vec3 right, up, forward;
};

// The quaternion must be of unit length: the dot products below undo a rotation only with unit
// axes.
Axes axesOf(Quat q) {
    return {q * Vec3{1, 0, 0}, q * Vec3{0, 1, 0}, q * Vec3{0, 0, 1}};
}

// Conversions divide by the rectangle's size; an empty one (minimised window) counts as one
// pixel so they stay finite.
Vec2 safeSize(const PixelRect& r) {
    return {float(r.w > 0 ? r.w : 1), float(r.h > 0 ? r.h : 1)};
}

}  // namespace

PixelRect OrthoCamera::pixelRect(Vec2 screen) const {
    float x0 = std::clamp(viewport.x, 0.0f, 1.0f) * screen.x;
    float y0 = std::clamp(viewport.y, 0.0f, 1.0f) * screen.y;
    float x1 = std::clamp(viewport.x + viewport.w, 0.0f, 1.0f) * screen.x;
    float y1 = std::clamp(viewport.y + viewport.h, 0.0f, 1.0f) * screen.y;
    PixelRect r;
    // Rounds edges, not sizes, so neighbouring viewports meet without a gap. On a 101-pixel screen
    // two halves share the edge 50.5, rounded to 51: widths 51 and 50.
    r.x = int(std::lround(x0));
    r.y = int(std::lround(y0));
    r.w = std::max(0, int(std::lround(x1)) - r.x);
    r.h = std::max(0, int(std::lround(y1)) - r.y);
    return r;
}

float OrthoCamera::aspect(Vec2 screen) const {
    if (fixedAspect > 0) return fixedAspect;
    PixelRect r = pixelRect(screen);
    if (r.w <= 0 || r.h <= 0) return 1;
    return float(r.w) / float(r.h);
}

Vec3 OrthoCamera::screenToViewport(Vec3 s, Vec2 screenSize) const {
    PixelRect r = pixelRect(screenSize);
    Vec2 size = safeSize(r);
    return {(s.x - r.x) / size.x, (s.y - r.y) / size.y, s.z};
}

Vec3 OrthoCamera::viewportToScreen(Vec3 v, Vec2 screenSize) const {
    PixelRect r = pixelRect(screenSize);
    Vec2 size = safeSize(r);
    return {r.x + v.x * size.x, r.y + v.y * size.y, v.z};
}

Vec3 OrthoCamera::viewportToWorld(Vec3 v, Vec2 screenSize) const {
    Axes a = axesOf(rotation);
    float halfH = orthographicSize;
    float halfW = orthographicSize * aspect(screenSize);
    // With orthographicSize 5 and aspect 2, v.x = 1 lies 0.5 * 2 * 10 = 10 units right of the
    // centre.
    return position + a.right * ((v.x - 0.5f) * 2 * halfW) + a.up * ((v.y - 0.5f) * 2 * halfH) +
           a.forward * v.z;
}

Vec3 OrthoCamera::worldToViewport(Vec3 w, Vec2 screenSize) const {
    Axes a = axesOf(rotation);
    Vec3 d = w - position;
    float halfH = orthographicSize != 0 ? orthographicSize : 1;
    float halfW = halfH * aspect(screenSize);
    return {0.5f + dot(d, a.right) / (2 * halfW), 0.5f + dot(d, a.up) / (2 * halfH),
            dot(d, a.forward)};
}

Vec3 OrthoCamera::screenToWorld(Vec3 s, Vec2 screenSize) const {
    return viewportToWorld(screenToViewport(s, screenSize), screenSize);
}

Vec3 OrthoCamera::worldToScreen(Vec3 w, Vec2 screenSize) const {
    return viewportToScreen(worldToViewport(w, screenSize), screenSize);
}

Ray OrthoCamera::screenPointToRay(Vec2 s, Vec2 screenSize) const {
    // An orthographic view has parallel rays: the pixel moves the origin on the near plane, not
    // the direction.
    return {screenToWorld({s.x, s.y, nearClip}, screenSize), forward()};
}

Mat4 OrthoCamera::viewProjection(Vec2 screenSize) const {
    Axes a = axesOf(rotation);
    float halfH = orthographicSize != 0 ? orthographicSize : 1;
    float halfW = halfH * aspect(screenSize);
    float depth = farClip - nearClip != 0 ? farClip - nearClip : 1;
    // Rows of the result: clip.x = right.(p - pos) / halfW, clip.y = up.(p - pos) / halfH,
    // clip.z maps [near, far] along forward to [-1, 1].
    Vec3 rx = a.right / halfW, ry = a.up / halfH, rz = a.forward * (2 / depth);
    Mat4 m;
    // The elements are stored column by column, so a row takes every fourth one.
    m.m[0] = rx.x;
    m.m[4] = rx.y;
    m.m[8] = rx.z;
    m.m[12] = -dot(rx, position);
    m.m[1] = ry.x;
    m.m[5] = ry.y;
    m.m[9] = ry.z;
    m.m[13] = -dot(ry, position);
    m.m[2] = rz.x;
    m.m[6] = rz.y;
    m.m[10] = rz.z;
    // With near 1 and far 11, rz is forward * 0.2: distance 1 gives 0.2 - 0.2 - 1 = -1, and
    // distance 11 gives 2.2 - 0.2 - 1 = 1.
    m.m[14] = -dot(rz, position) - 2 * nearClip / depth - 1;
    m.m[3] = 0;
    m.m[7] = 0;
    m.m[11] = 0;
    m.m[15] = 1;
    return m;
}

Rect OrthoCamera::worldBounds(Vec2 screenSize) const {
    Axes a = axesOf(rotation);
    float halfH = orthographicSize;
    float halfW = orthographicSize * aspect(screenSize);
    // Sums the axes' shares to box a turned view: rolled by 90 degrees, half sizes 10 x 5 become
    // ex 5 and ey 10.
    float ex = std::fabs(a.right.x) * halfW + std::fabs(a.up.x) * halfH;
    float ey = std::fabs(a.right.y) * halfW + std::fabs(a.up.y) * halfH;
    return {position.x - ex, position.y - ey, 2 * ex, 2 * ey};
}

}  // namespace eng
