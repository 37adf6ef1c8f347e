// The peeler's drag: held by a pointer it slides along the line of `linearRangeObj` (whatever
// the pointer's distance from the line) and tilts to follow the pointer; let go, it glides on
// with its last speed, slowing down, and its tilt springs back to level. DragLinearSound and
// DragLinearGrabSound read `velocity` and `isGrabbed`.
//
// Linear positions are those of the range object's LinearRange; `velocity` is in line units
// per second, angles in degrees. CarotteState sets `linearRangeObj` when it makes the peeler.
#pragma once

#include "engine/core/component.h"
#include "game/camera/implicit_spring.h"
#include "game/sound/sound_partners.h"
#include "input/pointer_events.h"

namespace kc {

class LinearRange;
class LinearRangeLimits;

class DragLinear : public eng::Component,
                   public ICustomPointerGrabEvent,
                   public ICustomPointerGrabEventSettings,
                   public IDragLinearSoundSource {
    KC_COMPONENT(DragLinear)
public:
    eng::Ref<eng::GameObject> linearRangeObj;  // carries the LinearRange and its limits
    bool isGrabbed = false;
    float offset = 0;                     // own linear position to the grab point, at grab start
    float normalOffset = 0;               // local y of the grab point, at grab start
    float velocity = 0;                   // line units per second
    ImplicitSpringBodyState springState;  // tilt in degrees and its rate
    float stiffness = 300;
    float damping = 10;
    float overshootMultiplier = 0.1f;  // gain beyond maxMouseAngle
    float maxMouseAngle = 30;          // degrees followed one to one
    float minOffsetForRotation = 2;    // shortest lever arm for the tilt
    bool clampMin = true;
    bool clampMax = false;
    float drag = 10;  // per second: decay rate of a free peeler's velocity

    static void describe(eng::Fields<DragLinear>& f);

    bool grabEnabled() const override { return true; }
    bool grabOnPressed() const override { return true; }
    void OnStartGrab(InputHandle& handle) override;
    void OnUpdateGrab(InputHandle& handle) override;
    void OnEndGrab(InputHandle& handle) override;

    float dragLinearVelocity() const override { return velocity; }
    bool dragLinearIsGrabbed() const override { return isGrabbed; }

    float Clamp(float pos) const;
    float Clamp(float pos, bool& touchMin, bool& touchMax) const;

    /// The tilt, in degrees, for a grab point at local `p` (the grab's offsets applied).
    float TiltFor(eng::Vec2 p) const;

    void fixedUpdate() override;
    void update() override;
    void onDisable() override;

private:
    LinearRange* range() const;
    LinearRangeLimits* limits() const;
    float ownLinearPos(const LinearRange& r) const;
};

}  // namespace kc
