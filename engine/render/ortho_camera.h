// The maths of an orthographic camera: projection, viewport rectangle and the conversions
// between screen, viewport and world points. Plain values, no GL: the Camera component and
// the tests both use it.
//
// Coordinates:
// - screen: pixels of the whole drawable surface, origin at the bottom-left corner;
// - viewport: 0..1 across the camera's own pixel rectangle, origin bottom-left;
// - world: scene units. The camera looks along its +z (its forward); a point's viewport z
//   is its distance in front of the camera, in scene units.
#pragma once

#include "engine/core/math.h"

namespace eng {

/// A ray: origin and unit direction, in world units.
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    Vec3 pointAt(float distance) const { return origin + direction * distance; }
};

/// The camera's pixel rectangle (integer pixels, origin bottom-left).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

struct OrthoCamera {
    /// World placement of the camera.
    Vec3 position{0, 0, -10};
    Quat rotation{};
    /// Half the view height, in world units.
    float orthographicSize = 5;
    /// Normalised viewport rectangle on the screen (0..1, origin bottom-left).
    Rect viewport{0, 0, 1, 1};
    /// Clip distances along the forward axis, in world units.
    float nearClip = 0.3f;
    float farClip = 1000;
    /// Width over height. 0 means "follow the pixel rectangle" (the usual case).
    float fixedAspect = 0;

    /// The viewport rectangle in pixels of a screen of `screen` size, clipped to the screen.
    /// Rounded the way GL viewports need: edges to the nearest pixel.
    PixelRect pixelRect(Vec2 screen) const;
    /// Width over height of the view, from the pixel rectangle unless fixed. A rectangle
    /// of zero height (a minimised or 1x1 window) gives 1 so nothing divides by zero.
    float aspect(Vec2 screen) const;

    Vec3 forward() const { return rotation.forward(); }

    /// Screen pixel (x, y) and a distance z in front of the camera -> world point.
    Vec3 screenToWorld(Vec3 screen, Vec2 screenSize) const;
    /// World point -> screen pixel (x, y) and its distance z in front of the camera.
    Vec3 worldToScreen(Vec3 world, Vec2 screenSize) const;
    Vec3 screenToViewport(Vec3 screen, Vec2 screenSize) const;
    Vec3 viewportToScreen(Vec3 viewport, Vec2 screenSize) const;
    Vec3 viewportToWorld(Vec3 viewport, Vec2 screenSize) const;
    Vec3 worldToViewport(Vec3 world, Vec2 screenSize) const;
    /// The ray through a screen point: it starts on the near clip plane and runs along the
    /// camera's forward axis (all rays of an orthographic camera are parallel).
    Ray screenPointToRay(Vec2 screen, Vec2 screenSize) const;

    /// World -> clip space for GL: view then projection (column-major).
    Mat4 viewProjection(Vec2 screenSize) const;
    /// The world rectangle the camera sees (for culling), in x and y, ignoring rotation
    /// other than a turn about z (the bounds then enclose the turned view).
    Rect worldBounds(Vec2 screenSize) const;
};

}  // namespace eng
