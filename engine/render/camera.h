// The Camera component: an orthographic camera placed by its object's transform. It draws
// the sprites, masks and particles of the open scenes whose object layer is in its culling
// mask, into its viewport rectangle, in the order of its depth (lower first).
//
// Screen positions are pixels with the origin at the bottom-left corner; the screen is the
// engine's Screen (the drawable surface in pixels).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/ortho_camera.h"

namespace eng {

enum class CameraClear : uint8_t { SolidColor = 0, Nothing = 1 };

class Camera : public Component {
    KC_COMPONENT(Camera)
public:
    float orthographicSize = 5;  ///< half the view height, world units
    Rect rect{0, 0, 1, 1};       ///< viewport, 0..1 of the screen
    float depth = 0;             ///< drawing order among cameras (lower first)
    CameraClear clearFlags = CameraClear::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    int cullingMask = -1;  ///< bit n set: draws objects on layer n
    float nearClipPlane = 0.3f, farClipPlane = 1000;

    static void describe(Fields<Camera>& f);

    /// The enabled camera on an active object tagged "MainCamera" (the first one enabled),
    /// or nullptr.
    static Camera* main();
    /// Enabled cameras on active objects, by depth (then scene order).
    static std::vector<Camera*> allCameras();

    /// The maths of this camera now, for a screen of the engine's size.
    OrthoCamera view() const;
    Vec2 screenSize() const;

    float aspect() const { return view().aspect(screenSize()); }
    PixelRect pixelRect() const { return view().pixelRect(screenSize()); }
    Vec3 screenToWorldPoint(Vec3 p) const { return view().screenToWorld(p, screenSize()); }
    Vec3 worldToScreenPoint(Vec3 p) const { return view().worldToScreen(p, screenSize()); }
    Vec3 screenToViewportPoint(Vec3 p) const { return view().screenToViewport(p, screenSize()); }
    Vec3 viewportToScreenPoint(Vec3 p) const { return view().viewportToScreen(p, screenSize()); }
    Vec3 viewportToWorldPoint(Vec3 p) const { return view().viewportToWorld(p, screenSize()); }
    Vec3 worldToViewportPoint(Vec3 p) const { return view().worldToViewport(p, screenSize()); }
    Ray screenPointToRay(Vec2 p) const { return view().screenPointToRay(p, screenSize()); }
};

}  // namespace eng

KC_ENUM(eng::CameraClear, {"SolidColor", 0}, {"Nothing", 1})
