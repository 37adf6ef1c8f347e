// The draggable kitchen camera. CameraDrag sits on the background object, whose box
// collider's world bounds are the drag area: the player drags the background and the scene
// follows the finger; let go, the camera glides on and slows down. Position and velocity
// advance in physics steps; each frame places the camera between the last two positions.
// The view never leaves the drag area. Side arrows push it (MoveCameraSidewaysIfTouching),
// and a wall around the view moves with it (CameraExtentsCollider).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "input/input_handle.h"
#include "input/pointer_events.h"

namespace eng {
class Camera;
class BoxCollider2D;
}  // namespace eng

namespace kc {

namespace InterpolationTime {
/// The share of the current physics step that has passed: (game time - the time of the
/// last step) / the step length, in [0, 1]; 0 when the step length is 0.
float lerp();
}  // namespace InterpolationTime

class CameraDrag : public eng::Component, public ICustomPointerGrabEvent {
    KC_COMPONENT(CameraDrag)
public:
    float drag = 4;      // exponential slow-down of the glide, per second
    float friction = 4;  // velocity-proportional braking, per second; never reverses
    bool isGrabbed = false;
    eng::Ref<eng::Camera> cam;  // the main camera unless set
    eng::Vec2 startDragCamPos;
    eng::Vec2 startDragInputPos;  // screen pixels
    eng::Vec2 cameraPosition;
    eng::Vec2 lastCameraPosition;
    eng::Vec2 cameraVelocity;
    eng::Vec2 prevGrabVelocity;
    bool isTouchingRight = false, isTouchingLeft = false, isTouchingBottom = false,
         isTouchingTop = false;

    static void describe(eng::Fields<CameraDrag>& f);

    /// A push from a physics step: velocity += force x step length.
    void AddForce(eng::Vec2 force);
    /// The camera position nearest `p` whose view lies inside the drag area.
    eng::Vec2 ConstrainCameraPos(eng::Vec2 p) const;

    bool grabEnabled() const override { return !isGrabbed; }
    void OnStartGrab(InputHandle& handle) override;
    void OnUpdateGrab(InputHandle& handle) override;
    void OnEndGrab(InputHandle& handle) override;

    void awake() override;
    void onEnable() override;
    void fixedUpdate() override;
    void update() override;

private:
    /// The drag area and the view rectangle centred on `p`.
    bool areas(eng::Vec2 p, eng::Rect& area, eng::Rect& view) const;
    void updateTouching();
    bool warned_ = false;
};

/// A side arrow (an interface element): while pressed it pushes the camera sideways in each
/// physics step; its cursor override shows only while the camera can still go that way.
class MoveCameraSidewaysIfTouching : public eng::Component,
                                     public ICustomPointerDownEvent,
                                     public ICustomPointerUpEvent,
                                     public ICustomPointerOutEvent {
    KC_COMPONENT(MoveCameraSidewaysIfTouching)
public:
    eng::Ref<CameraDrag> camDrag;
    float force = 100;  // positive pushes right
    bool isPressed = false;

    static void describe(eng::Fields<MoveCameraSidewaysIfTouching>& f) {
        KC_FIELDS(f, camDrag, force);
        KC_STATE(f, isPressed);
    }
    void OnPointerDown(InputHandle&) override { isPressed = true; }
    /// A lifted finger sends no out event: the push ends on the up as well.
    void OnPointerUp(InputHandle&) override { isPressed = false; }
    void OnPointerOut(InputHandle&) override { isPressed = false; }
    bool canMove() const;
    void fixedUpdate() override;
    void update() override;
};

/// An edge loop around the main camera's view, `padding` out, on an object moving with it.
class CameraExtentsCollider : public eng::Component {
    KC_COMPONENT(CameraExtentsCollider)
public:
    float padding = 5;
    static void describe(eng::Fields<CameraExtentsCollider>& f) { KC_FIELDS(f, padding); }
    void onEnable() override { apply(); }
    void fixedUpdate() override { apply(); }

private:
    void apply();
    float w_ = -1, h_ = -1;
};

}  // namespace kc
