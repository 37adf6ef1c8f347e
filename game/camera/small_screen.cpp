/*
 * Applies or undoes small-screen adjustments every frame, so they follow a change of the verdict
 * while running. Offset and zoom start from values saved in start(), which must run before their
 * first update.
 */
#include "game/camera/small_screen.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "game/camera/screen_managers.h"

namespace kc {

void SmallScreenOffset::start() {
    basePos = transform().localPosition();
}

void SmallScreenOffset::update() {
    const eng::Vec3 shift = isSmallScreen() ? eng::Vec3{offset.x, offset.y, 0} : eng::Vec3{};
    // Built from basePos, so the shift never adds up; other changes to the local position are
    // overwritten.
    transform().setLocalPosition(basePos + shift);
}

void SmallScreenZoom::describe(eng::Fields<SmallScreenZoom>& f) {
    KC_FIELDS(f, smallScreenOrthoSizeMultiplier);
    KC_STATE(f, orthoSize);
    f.check(
        "smallScreenOrthoSizeMultiplier",
        [](const SmallScreenZoom& z) { return z.smallScreenOrthoSizeMultiplier > 0; },
        "a multiplier above 0");
}

void SmallScreenZoom::start() {
    if (auto* cam = gameObject().getComponent<eng::Camera>())
        orthoSize = cam->orthographicSize;
    else
        eng::logWarning(describeSelf() + ": needs a Camera on its object");
}

// Multiplies the saved size, not the current one: 8 becomes 6 at 0.75 and stays 6 on later frames.
void SmallScreenZoom::update() {
    if (orthoSize <= 0) return;  // no camera on the first frame: nothing to zoom from
    if (auto* cam = gameObject().getComponent<eng::Camera>())
        cam->orthographicSize =
            isSmallScreen() ? orthoSize * smallScreenOrthoSizeMultiplier : orthoSize;
}

void ScaleOnSmallScreen::apply() {
    // Replaces whatever scale the object had, on ordinary screens too.
    const float s = isSmallScreen() ? scale : 1;
    transform().setLocalScale({s, s, s});
}

}  // namespace kc
