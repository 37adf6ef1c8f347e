// Keeping the picture between two shapes: the screen's width-to-height ratio is read,
// clamped, and applied to the main camera's viewport (bars where the screen is wider or
// taller than allowed) and to an interface rectangle, so the interface keeps the picture's
// shape. A second camera fills the bars when there are some.
//
// Each object of the chain carries an AspectRatio and the steps it needs, which run in
// this order every frame (and when enabled): AspectRatioFromScreen, ClampAspectRatio, then
// ApplyAspectRatioToCamera, ApplyAspectRatioToUI or EnableCameraIfAspectWasClamped.
#pragma once

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class Camera;
namespace ui {
class AspectRatioFitter;
}
}  // namespace eng

namespace kc {

/// The width-to-height ratio that the object's camera or interface is to show.
class AspectRatio : public eng::Component {
    KC_COMPONENT(AspectRatio)
public:
    float aspectRatio = 1;
    static void describe(eng::Fields<AspectRatio>& f) { KC_FIELDS(f, aspectRatio); }
};

struct AspectRatioClamp {
    float min = 1.25f;
    float max = 2.2f;
    static void describe(eng::Fields<AspectRatioClamp>& f) { KC_FIELDS(f, min, max); }
};

/// The allowed shapes of the picture, on ordinary and on small screens.
class AspectRatioClampSettings : public eng::Asset {
    KC_ASSET(AspectRatioClampSettings)
public:
    AspectRatioClamp defaultClamp;
    AspectRatioClamp smallScreenClamp;
    static void describe(eng::Fields<AspectRatioClampSettings>& f);
};

/// The centred part of the screen that shows `aspect` (viewport units), and whether it is
/// the whole screen once rounded to pixels (no bars).
struct AspectViewport {
    eng::Rect rect{0, 0, 1, 1};
    bool full = true;
};
AspectViewport aspectViewport(float aspect, int screenWidth, int screenHeight);

/// The AspectRatio of the component's own object; warns once naming the component when
/// there is none.
class AspectRatioStep : public eng::Component {
protected:
    AspectRatio* aspect();

private:
    bool warned_ = false;
};

class AspectRatioFromScreen : public AspectRatioStep {
    KC_COMPONENT_ORDER(AspectRatioFromScreen, -200)
public:
    static void describe(eng::Fields<AspectRatioFromScreen>&) {}
    void onEnable() override { apply(); }
    void update() override { apply(); }
    void apply();
};

class ClampAspectRatio : public AspectRatioStep {
    KC_COMPONENT_ORDER(ClampAspectRatio, -199)
public:
    eng::AssetRef<AspectRatioClampSettings> clampSettings;  // none: the default clamps
    static void describe(eng::Fields<ClampAspectRatio>& f) { KC_FIELDS(f, clampSettings); }
    void onEnable() override { apply(); }
    void update() override { apply(); }
    void apply();
};

/// Narrows or flattens the camera's viewport to the ratio, centred.
class ApplyAspectRatioToCamera : public AspectRatioStep {
    KC_COMPONENT_ORDER(ApplyAspectRatioToCamera, -198)
public:
    static void describe(eng::Fields<ApplyAspectRatioToCamera>&) {}
    void onEnable() override { apply(); }
    void update() override { apply(); }
    void apply();
};

/// Gives the object's aspect-ratio fitter the ratio (the fitter is enabled on the first
/// frame, so a scene may keep it off until the chain runs).
class ApplyAspectRatioToUI : public AspectRatioStep {
    KC_COMPONENT_ORDER(ApplyAspectRatioToUI, -198)
public:
    static void describe(eng::Fields<ApplyAspectRatioToUI>&) {}
    void onEnable() override { apply(); }
    void start() override;
    void update() override { apply(); }
    void apply();
};

/// On a second camera behind the main one: enabled exactly when the ratio leaves bars, so
/// they show this camera's picture instead of whatever the last frame left there; enabled
/// anyway when no camera at all would draw.
class EnableCameraIfAspectWasClamped : public AspectRatioStep {
    KC_COMPONENT(EnableCameraIfAspectWasClamped)
public:
    static void describe(eng::Fields<EnableCameraIfAspectWasClamped>&) {}
    void start() override { apply(); }
    void update() override { apply(); }
    void apply();
};

}  // namespace kc
