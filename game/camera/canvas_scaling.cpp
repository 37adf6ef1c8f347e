/*
 * Sets canvas scales from the screen's density or the main camera's zoom, and insets rectangles to
 * the safe area. The values are recomputed every frame, so a resize or a zoom is followed without
 * any event. The safe-area inset divides by the scale its canvas holds at that moment, so it
 * depends on what the scaling components wrote.
 */
#include "game/camera/canvas_scaling.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/ui_canvas.h"
#include "engine/render/ui_graphics.h"
#include "game/camera/screen_managers.h"

namespace kc {

using Scaler = UICanvasScaleOutputMultiplierFromScreenSize;

// Dividing the screen height by the result gives the canvas height in units, and the limits act on
// that. At 526 DPI the ratio is 2 and the limits are 2400 and 3072 pixels; a screen 1440 pixels
// high is below them, so k becomes 2 * 1440 / 2400 = 1.2 and the canvas is exactly 1200 units
// high.
float densityCanvasScale(float dpi, float height) {
    const float ratio = dpi / Scaler::referenceDpi;
    const float maxHeight = Scaler::maxPixelHeight * ratio;
    const float minHeight = Scaler::minPixelHeight * ratio;
    float k = ratio;
    if (maxHeight < height)
        k = k * height / maxHeight;
    else if (height < minHeight)
        k = k * height / minHeight;
    return k;
}

void Scaler::apply() {
    auto* canvas = gameObject().getComponent<eng::ui::Canvas>();
    // Only a root canvas has a scale of its own; nested ones follow their root.
    const eng::GameObject* parent = gameObject().parent();
    if (!canvas || (parent && eng::ui::Canvas::of(*parent))) return;
    currentDpi = kc::currentDpi();
    dpiRatio = currentDpi / referenceDpi;
    currMinPixelHeight = minPixelHeight * dpiRatio;
    currMaxPixelHeight = maxPixelHeight * dpiRatio;
    // A screen height of 0 gives k = 0, which the floor of 0.01 below keeps from becoming the
    // canvas scale.
    const float k = densityCanvasScale(currentDpi, float(eng::engine().screen.height));
    // Also when the canvas's own value differs: a scale written in the scene would
    // otherwise stay on a screen whose scale comes out at exactly 1.
    const float scale = std::max(k, 0.01f);
    if (k != prevScaleFactor || canvas->scaleFactor != scale) {
        canvas->scaleFactor = scale;
        prevScaleFactor = scale;
    }
}

void ScaleByCameraZoom::describe(eng::Fields<ScaleByCameraZoom>& f) {
    KC_FIELDS(f, height, cameraReferenceOrthoSize);
    f.check(
        "height", [](const ScaleByCameraZoom& s) { return s.height > 0; }, "a height above 0");
}

// With the default fields and a screen 1080 pixels high, size 7.66 gives 1080 / 1536 = 0.703, and
// zooming in to 3.83 doubles that to 1.406. Without a main camera, or with a size that is not
// above 0, the canvas keeps its last scale.
void ScaleByCameraZoom::apply() {
    auto* canvas = gameObject().getComponent<eng::ui::Canvas>();
    eng::Camera* cam = eng::Camera::main();
    if (!canvas || !cam || !(cam->orthographicSize > 0)) return;
    canvas->scaleFactor = std::max(0.01f, cameraReferenceOrthoSize / cam->orthographicSize *
                                              float(eng::engine().screen.height) / height);
}

// Goes back to a scale of 1, not to the value the canvas had before this component was enabled.
void ScaleByCameraZoom::onDisable() {
    if (auto* canvas = gameObject().getComponent<eng::ui::Canvas>()) canvas->scaleFactor = 1;
}

// Edges are compared in pixels and then divided by the scale. At scale 2 the padding is 120
// pixels: a safe area starting at 100 gives way to it (60 units), one starting at 150 wins (75
// units).
void UISafeZone::apply() {
    auto* rt = gameObject().getComponent<eng::ui::RectTransform>();
    const eng::ui::Canvas* canvas = eng::ui::Canvas::of(gameObject());
    if (!rt || !canvas) return;
    const float k = std::max(0.01f, canvas->scaleFactor);
    const eng::Screen& s = eng::engine().screen;
    const float w = float(s.width), h = float(s.height);
    const float left = std::max(s.safeArea.x, k * minPaddingLeft);
    const float right = std::min(s.safeArea.x + s.safeArea.w, w - k * minPaddingRight);
    const float bottom = std::max(s.safeArea.y, k * minPaddingBottom);
    const float top = std::min(s.safeArea.y + s.safeArea.h, h - k * minPaddingTop);
    rt->setOffsetMin({left / k, bottom / k});
    // The upper offsets are measured from the top right corner, so moving inwards is negative.
    rt->setOffsetMax({-(w - right) / k, -(h - top) / k});
}

void UISetAlphaTestMinimum::describe(eng::Fields<UISetAlphaTestMinimum>& f) {
    KC_FIELDS(f, alphaThreshold);
    f.check(
        "alphaThreshold",
        [](const UISetAlphaTestMinimum& u) {
            return u.alphaThreshold >= 0 && u.alphaThreshold <= 1;
        },
        "a threshold from 0 to 1");
}

// Written every frame, so a threshold changed while running reaches the image.
void UISetAlphaTestMinimum::update() {
    if (auto* image = gameObject().getComponent<eng::ui::Image>())
        image->alphaHitTestMinimumThreshold = alphaThreshold;
}

}  // namespace kc
