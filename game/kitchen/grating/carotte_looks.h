// The carrot's looks, each following the GrateCarrot named in its `carotte` field: the
// collider shrinking toward the back end, the front-end picture at the front end, the
// grating animation scrubbed by `fill`, the grated bits spraying from the grater, and the
// picture's tilt on the return strokes.
#pragma once

#include "engine/core/component.h"
#include "game/kitchen/grating/grate_carrot.h"

namespace kc {

/// Shapes the capsule collider on its own object to the part of the carrot that is left.
class CarotteCollider : public eng::Component {
    KC_COMPONENT(CarotteCollider)
public:
    eng::Ref<GrateCarrot> carotte;
    static void describe(eng::Fields<CarotteCollider>& f) { KC_FIELDS(f, carotte); }
    void fixedUpdate() override;
};

/// Puts its object (the front-end picture) at the carrot's front end.
class CarotteEnd : public eng::Component {
    KC_COMPONENT(CarotteEnd)
public:
    eng::Ref<GrateCarrot> carotte;
    bool inversed = false;  // for a picture drawn facing the other way
    static void describe(eng::Fields<CarotteEnd>& f) { KC_FIELDS(f, carotte, inversed); }
    void update() override;
};

/// Scrubs the animator state "raper_karotte" by how much is grated; once all is grated it
/// sets the trigger "carottes_sont_cuites".
class CarotteAnimation : public eng::Component {
    KC_COMPONENT(CarotteAnimation)
public:
    eng::Ref<GrateCarrot> carotte;
    static void describe(eng::Fields<CarotteAnimation>& f) { KC_FIELDS(f, carotte); }
    void update() override;
};

/// Emits grated bits, `multiplier` per whole carrot grated, from the grater's x at the
/// carrot's height.
class CarotteParticles : public eng::Component {
    KC_COMPONENT(CarotteParticles)
public:
    eng::Ref<GrateCarrot> carotte;
    float lastFill = 1;
    float multiplier = 1;
    float spawnCount = 0;
    static void describe(eng::Fields<CarotteParticles>& f) {
        KC_FIELDS(f, carotte, multiplier);
        KC_STATE(f, lastFill, spawnCount);
    }
    void start() override;
    void update() override;
};

/// Tilts the carrot's picture with its return strokes, down to -20 degrees; level again
/// when it is not held on the grater.
class CarotteRotationVisual : public eng::Component {
    KC_COMPONENT(CarotteRotationVisual)
public:
    eng::Ref<GrateCarrot> carotte;
    float rotation = 0;  // degrees
    static void describe(eng::Fields<CarotteRotationVisual>& f) {
        KC_FIELDS(f, carotte);
        KC_STATE(f, rotation);
    }
    void lateUpdate() override;
};

}  // namespace kc
