// The carrot against the grater: while it is held with its front end on the grater's band,
// the front end is kept on the surface, and every stroke toward the grater's `min` end grates
// it shorter (`fill` from 1, whole, to 0, a stub). Let go on the grater, it bounces off.
//
// The carrot lies along its local x axis, centred, `length` long; its front end is at
// x = length × (0.9 × fill − 0.4): half the length when whole, a tenth of it left at 0.
// The looks (collider, end picture, animation, grated bits, tilt) and the grating sound
// read `fill`, the touch state and the along-surface speeds.
#pragma once

#include "engine/core/component.h"
#include "game/flow/fsm.h"
#include "game/sound/sound_partners.h"

namespace kc {

class CarotteGrab;
class Grater;
class TaskMessageSequence;

class GrateCarrot : public eng::Component, public IGrateCarrotSoundSource {
    KC_COMPONENT_ORDER(GrateCarrot, -1)
public:
    enum class TouchState { NotTouching = 0, Touching = 1 };

    float fill = 1;                          // how much is left: 1 whole, 0 grated
    float length = 10;                       // local units
    eng::Ref<eng::GameObject> grateSurface;  // the grater (carries Grater)
    float grateSpeed = 5;                    // fill per second at full stroke speed
    eng::Vec3 prevPos;                       // world position at the end of last frame
    eng::Vec2 velocity;                      // measured over the last frame
    float velocityAlongSurface = 0;          // grater-local x speed while touching
    float smoothVelocityAlongSurface = 0;    // the same, smoothed
    FSM<TouchState> fsm;

    /// A stroke this fast along the grater (units per second) grates at the full rate.
    static constexpr float kFullStrokeSpeed = 5;
    /// Let go on the grater, the carrot leaves the surface at least this fast.
    static constexpr float kMinBounceSpeed = 2;

    static void describe(eng::Fields<GrateCarrot>& f);

    /// The front end in the carrot's local space.
    eng::Vec3 GetEndPointLocal() const;
    TouchState touchState() const { return fsm.currentState; }
    bool isGrabbed() const;
    // What the grating rasp follows.
    bool grateIsTouching() const override { return fsm.currentState == TouchState::Touching; }
    bool grateIsGrabbed() const override { return isGrabbed(); }
    float grateVelocityAlongSurface() const override { return velocityAlongSurface; }
    Grater* grater() const;

    void start() override;
    void update() override;

private:
    eng::Ref<CarotteGrab> grab_;
    eng::Ref<TaskMessageSequence> hints_;
    bool reportedNoGrater_ = false;
    bool reportedNoHints_ = false;
};

}  // namespace kc

KC_ENUM(kc::GrateCarrot::TouchState, {"NotTouching", 0}, {"Touching", 1})
