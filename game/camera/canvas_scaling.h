// Interface canvases on any screen: scaled by the screen's density within limits, or with
// the camera's zoom; a rectangle kept inside the screen's safe area; images that let
// touches through their transparent pixels.
#pragma once

#include "engine/core/component.h"

namespace kc {

/// On a root canvas: one canvas unit is as large on every screen as on a 263-DPI phone,
/// but the canvas stays between 1200 and 1536 units high, so the interface never
/// overflows a small window nor shrinks to a corner of a large one.
class UICanvasScaleOutputMultiplierFromScreenSize : public eng::Component {
    KC_COMPONENT(UICanvasScaleOutputMultiplierFromScreenSize)
public:
    static constexpr float referenceDpi = 263;
    static constexpr float maxPixelHeight = 1536;
    static constexpr float minPixelHeight = 1200;

    float prevScaleFactor = 1;
    float currMinPixelHeight = 0;
    float currMaxPixelHeight = 0;
    float dpiRatio = 0;
    float currentDpi = 0;

    static void describe(eng::Fields<UICanvasScaleOutputMultiplierFromScreenSize>& f) {
        KC_STATE(f, prevScaleFactor, currMinPixelHeight, currMaxPixelHeight, dpiRatio, currentDpi);
    }
    void onEnable() override { apply(); }
    void update() override { apply(); }
    void apply();
};

/// The scale of UICanvasScaleOutputMultiplierFromScreenSize for a screen `height` pixels
/// high at `dpi`.
float densityCanvasScale(float dpi, float height);

/// On a canvas: the interface grows and shrinks with the main camera's zoom, as if it were
/// part of the picture (`height` canvas units fill the screen at the reference size).
class ScaleByCameraZoom : public eng::Component {
    KC_COMPONENT(ScaleByCameraZoom)
public:
    float height = 1536;
    float cameraReferenceOrthoSize = 7.66f;
    static void describe(eng::Fields<ScaleByCameraZoom>& f);
    void onEnable() override { apply(); }
    void onDisable() override;
    void update() override { apply(); }
    void apply();
};

/// On a rectangle stretched over its canvas: insets it to the screen's safe area (notches,
/// rounded corners, the home gesture), and at least 60 canvas units from every edge.
class UISafeZone : public eng::Component {
    KC_COMPONENT(UISafeZone)
public:
    static constexpr float minPaddingLeft = 60;
    static constexpr float minPaddingRight = 60;
    static constexpr float minPaddingBottom = 60;
    static constexpr float minPaddingTop = 60;
    static void describe(eng::Fields<UISafeZone>&) {}
    void onEnable() override { apply(); }
    void update() override { apply(); }
    void apply();
};

/// On an image: touches on pixels more transparent than `alphaThreshold` pass through.
class UISetAlphaTestMinimum : public eng::Component {
    KC_COMPONENT(UISetAlphaTestMinimum)
public:
    float alphaThreshold = 0.5f;
    static void describe(eng::Fields<UISetAlphaTestMinimum>& f);
    void update() override;
};

}  // namespace kc
