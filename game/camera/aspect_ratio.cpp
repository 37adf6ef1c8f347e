/*
 * Fits the picture to an allowed width-to-height ratio. The steps share the AspectRatio component
 * on their object: one writes the screen's ratio into it, another clamps it in place, and the rest
 * read the result, so a step run before the clamp would see the raw ratio. Both the camera's
 * viewport and the switch for the bar-filling camera come from aspectViewport, so they agree on
 * whether there are bars.
 */
#include "game/camera/aspect_ratio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/ui_canvas.h"
#include "game/camera/screen_managers.h"

namespace kc {

void AspectRatioClampSettings::describe(eng::Fields<AspectRatioClampSettings>& f) {
    KC_FIELDS(f, defaultClamp, smallScreenClamp);
    auto ordered = [](const AspectRatioClamp& c) { return c.min > 0 && c.min <= c.max; };
    f.check(
        "defaultClamp", [=](const AspectRatioClampSettings& s) { return ordered(s.defaultClamp); },
        "a min above 0 and at most max");
    f.check(
        "smallScreenClamp",
        [=](const AspectRatioClampSettings& s) { return ordered(s.smallScreenClamp); },
        "a min above 0 and at most max");
}

AspectViewport aspectViewport(float aspect, int screenWidth, int screenHeight) {
    AspectViewport v;
    // The negated test also turns away a NaN ratio; such input gets the default, the full screen
    // without bars.
    if (screenWidth <= 0 || screenHeight <= 0 || !(aspect > 0)) return v;
    // Below 1 the picture is narrowed, above 1 flattened. Ratio 1.25 on a 1000x1000 screen gives r
    // 1.25, w 1, h 0.8 and a rect starting at y 0.1.
    const float r = aspect / (float(screenWidth) / float(screenHeight));
    const float w = std::min(r, 1.0f);
    const float h = r > 1 ? 1 / r : 1;
    // Halves go to the even neighbour, as the viewport's pixel edges do.
    v.full = std::nearbyint(w * float(screenWidth)) == float(screenWidth) &&
             std::nearbyint(h * float(screenHeight)) == float(screenHeight);
    if (!v.full) v.rect = {(1 - w) / 2, (1 - h) / 2, w, h};
    return v;
}

AspectRatio* AspectRatioStep::aspect() {
    auto* a = gameObject().getComponent<AspectRatio>();
    if (!a && !warned_) {
        warned_ = true;
        eng::logWarning(describeSelf() + ": needs an AspectRatio on its object");
    }
    return a;
}

void AspectRatioFromScreen::apply() {
    if (AspectRatio* a = aspect()) a->aspectRatio = screenAspect();
}

void ClampAspectRatio::apply() {
    AspectRatio* a = aspect();
    if (!a) return;
    static const AspectRatioClampSettings kDefaults;
    const AspectRatioClampSettings& s = clampSettings ? *clampSettings : kDefaults;
    const AspectRatioClamp& c = isSmallScreen() ? s.smallScreenClamp : s.defaultClamp;
    // std::clamp is undefined when the upper bound is below the lower, so max is raised to min
    // first.
    a->aspectRatio = std::clamp(a->aspectRatio, c.min, std::max(c.min, c.max));
}

void ApplyAspectRatioToCamera::apply() {
    AspectRatio* a = aspect();
    auto* cam = gameObject().getComponent<eng::Camera>();
    if (!a || !cam) return;
    const eng::Screen& s = eng::engine().screen;
    cam->rect = aspectViewport(a->aspectRatio, s.width, s.height).rect;
}

void ApplyAspectRatioToUI::start() {
    if (auto* fitter = gameObject().getComponent<eng::ui::AspectRatioFitter>())
        fitter->setEnabled(true);
    apply();
}

void ApplyAspectRatioToUI::apply() {
    AspectRatio* a = aspect();
    auto* fitter = gameObject().getComponent<eng::ui::AspectRatioFitter>();
    if (a && fitter) fitter->aspectRatio = a->aspectRatio;
}

void EnableCameraIfAspectWasClamped::apply() {
    AspectRatio* a = aspect();
    auto* cam = gameObject().getComponent<eng::Camera>();
    if (!a || !cam) return;
    const eng::Screen& s = eng::engine().screen;
    cam->setEnabled(!aspectViewport(a->aspectRatio, s.width, s.height).full);
    // Asked after the switch above: if turning this camera off left none enabled, it comes back
    // on.
    if (eng::engine().enabledComponents(eng::componentTypeInfo<eng::Camera>()).empty())
        cam->setEnabled(true);
}

}  // namespace kc
