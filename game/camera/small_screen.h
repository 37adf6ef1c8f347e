// Changes for screens less than three inches high: there the picture is zoomed in and
// objects are moved or scaled so that what matters stays large enough for a child's finger.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace kc {

/// Moves the object by `offset` on a small screen, from where it stood on its first frame.
class SmallScreenOffset : public eng::Component {
    KC_COMPONENT(SmallScreenOffset)
public:
    eng::Vec2 offset{0, 0};
    eng::Vec3 basePos{0, 0, 0};
    static void describe(eng::Fields<SmallScreenOffset>& f) {
        KC_FIELDS(f, offset);
        KC_STATE(f, basePos);
    }
    void start() override;
    void update() override;
};

/// Multiplies the camera's orthographic size on a small screen (below 1 zooms in).
class SmallScreenZoom : public eng::Component {
    KC_COMPONENT(SmallScreenZoom)
public:
    float smallScreenOrthoSizeMultiplier = 0.75f;
    float orthoSize = 0;  // the camera's size on the first frame
    static void describe(eng::Fields<SmallScreenZoom>& f);
    void start() override;
    void update() override;
};

/// Scales the object uniformly by `scale` on a small screen, else 1.
class ScaleOnSmallScreen : public eng::Component {
    KC_COMPONENT(ScaleOnSmallScreen)
public:
    float scale = 1;
    static void describe(eng::Fields<ScaleOnSmallScreen>& f) { KC_FIELDS(f, scale); }
    void onEnable() override { apply(); }
    void update() override { apply(); }
    void apply();
};

}  // namespace kc
