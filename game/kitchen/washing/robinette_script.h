// The tap's handle: a lever on a hinge that the child pulls with a finger or flicks with a
// tap. Turned past `limitAngle` the tap is open: the water's collider is active, the water
// and splash animators run ("go_cool", "splash") and the running-water sound follows.
//
// Angles are the hinge's turn since it was made, counted clockwise: the way the lever goes
// down to open. A press and release always flicks it toward the other position, with the
// torque `force`, whether or not it was dragged.
//
// The pressing pointer is held through an InputHandleRef: handles are pooled, and one
// released (or serving another pointer already) reads as none, which counts as let go.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "input/input_handle.h"
#include "input/input_handle_ref.h"
#include "input/pointer_events.h"

namespace kc {

class RobinetteScript : public eng::Component, public ICustomPointerDownEvent {
    KC_COMPONENT(RobinetteScript)
public:
    eng::Ref<eng::GameObject> waterColliderObj;  // active while the tap is open
    eng::Ref<eng::Animator> waterAnim;           // bool "go_cool"
    eng::Ref<eng::Animator> waterSplashAnim;     // bool "splash"
    // The object of the running-water sound: its WaterSound's isActive follows the tap, so
    // the water starts with a gush, runs and stops with a last splash.
    eng::Ref<eng::GameObject> waterSound;
    eng::Vec2 lastMousePos;  // the pointer at the press
    float force = 600;       // flick torque at release
    float forcePull = 100;   // force per unit of pointer displacement while held
    float limitAngle = 30;   // degrees, clockwise: beyond it the tap is open
    bool isOpen = false;
    InputHandleRef downHandle{"downHandle"};  // the pointer that pressed, while held
    bool downWasOpen = false;

    static void describe(eng::Fields<RobinetteScript>& f);

    /// The hinge's clockwise turn since it was made, degrees.
    float HingeAngle() const;

    void OnPointerDown(InputHandle& handle) override;
    /// Warns once for each part the scene did not name; the tap works without it.
    void start() override;
    void fixedUpdate() override;

private:
    bool holding_ = false;  // a press began here and its release has not been seen yet
};

}  // namespace kc
