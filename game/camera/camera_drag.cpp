/*
 * Moves a camera by dragging, gliding and pushes while holding its view inside a box collider. The
 * shared state is cameraPosition and cameraVelocity: the grab callbacks set them from the pointer,
 * fixedUpdate advances them while nothing is grabbed, and update places the camera, blending from
 * lastCameraPosition. Code that makes cameraPosition jump must set lastCameraPosition too, or the
 * picture sweeps between the two. The side arrows add velocity and read the touching flags; the
 * extents collider works apart from this, from the main camera's size.
 */
#include "game/camera/camera_drag.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/colliders2d.h"
#include "engine/render/camera.h"
#include "game/camera/rect_utils.h"
#include "game/ui/cursor_markers.h"

namespace kc {

float InterpolationTime::lerp() {
    const eng::Time& t = eng::engine().time;
    if (t.fixedDeltaTime <= 0) return 0;
    // With a 0.02 s step, 0.015 s after the last one, this gives 0.75; the clamp keeps the blend
    // from running past the newer position.
    return std::clamp(float((t.time - t.fixedTime) / t.fixedDeltaTime), 0.0f, 1.0f);
}

void CameraDrag::describe(eng::Fields<CameraDrag>& f) {
    KC_FIELDS(f, drag, friction, cam);
    KC_STATE(f, isGrabbed, startDragCamPos, startDragInputPos, cameraPosition, lastCameraPosition,
             cameraVelocity, prevGrabVelocity, isTouchingRight, isTouchingLeft, isTouchingBottom,
             isTouchingTop);
}

void CameraDrag::awake() {
    if (!cam) cam = eng::Camera::main();
}

void CameraDrag::onEnable() {
    if (eng::Camera* c = cam.get()) cameraPosition = c->transform().position().xy();
    lastCameraPosition = cameraPosition;
    cameraVelocity = prevGrabVelocity = {};
}

void CameraDrag::AddForce(eng::Vec2 force) {
    cameraVelocity = cameraVelocity + force * eng::engine().time.fixedDeltaTime;
}

bool CameraDrag::areas(eng::Vec2 p, eng::Rect& area, eng::Rect& view) const {
    const eng::Camera* c = cam.get();
    const auto* box = gameObject().getComponent<eng::BoxCollider2D>();
    if (!c || !box) return false;
    area = box->bounds();
    const float halfH = c->orthographicSize, halfW = halfH * c->aspect();
    view = {p.x - halfW, p.y - halfH, 2 * halfW, 2 * halfH};
    return true;
}

eng::Vec2 CameraDrag::ConstrainCameraPos(eng::Vec2 p) const {
    eng::Rect area, view;
    if (!areas(p, area, view)) return p;
    return RectUtils::Center(RectUtils::KeepInside(view, area));
}

void CameraDrag::updateTouching() {
    eng::Rect r, v;
    if (!areas(cameraPosition, r, v)) return;
    isTouchingLeft = v.x <= r.x;
    isTouchingRight = v.x + v.w >= r.x + r.w;
    isTouchingBottom = v.y <= r.y;
    isTouchingTop = v.y + v.h >= r.y + r.h;
}

void CameraDrag::fixedUpdate() {
    lastCameraPosition = cameraPosition;
    if (isGrabbed) return;
    const float dt = eng::engine().time.fixedDeltaTime;
    if (dt <= 0) return;
    // With drag 4, friction 4 and a 0.02 s step, a speed of 10 falls to about 9.23 by drag, then
    // to 8.49 by braking. The limit matters once friction x dt passes 1, where braking would turn
    // the velocity round.
    const eng::Vec2 v = cameraVelocity * std::exp(-dt * drag);
    eng::Vec2 brake = v * -friction;
    const float limit = v.length() / dt;
    if (brake.length() > limit) brake = brake.normalized() * limit;  // stops, never reverses
    cameraVelocity = v + brake * dt;
    cameraPosition = ConstrainCameraPos(cameraPosition + cameraVelocity * dt);
    updateTouching();
}

void CameraDrag::update() {
    eng::Camera* c = cam.get();
    if (!c) {
        if (!warned_) eng::logWarning(describeSelf() + ": no camera to move");
        warned_ = true;
        return;
    }
    const float l = InterpolationTime::lerp();
    const eng::Vec2 p = lastCameraPosition + (cameraPosition - lastCameraPosition) * l;
    const eng::Vec3 z = c->transform().position();
    c->transform().setPosition({p.x, p.y, z.z});
}

void CameraDrag::OnStartGrab(InputHandle& handle) {
    startDragCamPos = cameraPosition;
    // Drops the rest of the interpolation, so the drag starts from the physics position.
    // cameraVelocity stays: a grab that ends before any update resumes the earlier glide.
    lastCameraPosition = cameraPosition;
    startDragInputPos = handle.inputPosition;
    isGrabbed = true;
    prevGrabVelocity = {};
}

void CameraDrag::OnUpdateGrab(InputHandle& handle) {
    const eng::Engine& e = eng::engine();
    const eng::Camera* c = cam.get();
    if (!c || e.screen.height <= 0) return;
    const eng::Vec2 o = handle.inputPosition - startDragInputPos;
    // The screen height spans twice orthographicSize in world units: 100 of 1000 pixels at size 5
    // is 1 unit. The offset counts from the grab's start, so rounding does not pile up, and it is
    // subtracted to make the scene follow the finger.
    const eng::Vec2 w = o / float(e.screen.height) * (c->orthographicSize * 2);
    cameraPosition = ConstrainCameraPos(startDragCamPos - w);
    updateTouching();
    const float dt = std::min(e.time.deltaTime, 0.06666667f);
    if (dt > 0) {
        // Stopped time (the pause) follows the finger but measures no speed.
        const eng::Vec2 v = (cameraPosition - lastCameraPosition) / dt;
        cameraVelocity = v.sqrLength() > prevGrabVelocity.length() ? v : prevGrabVelocity;
        prevGrabVelocity = v;
    }
    lastCameraPosition = cameraPosition;
}

void CameraDrag::OnEndGrab(InputHandle&) {
    isGrabbed = false;
}

bool MoveCameraSidewaysIfTouching::canMove() const {
    const CameraDrag* d = camDrag.get();
    if (!d) return false;
    return (force > 0 && !d->isTouchingRight) || (force < 0 && !d->isTouchingLeft);
}

void MoveCameraSidewaysIfTouching::fixedUpdate() {
    // ConstrainCameraPos, not canMove, stops the camera at the edge. Force 100 with a 0.02 s step
    // adds 2 units per second each step.
    if (isPressed && camDrag)
        camDrag->cameraVelocity.x += force * eng::engine().time.fixedDeltaTime;
}

void MoveCameraSidewaysIfTouching::update() {
    if (auto* cursor = gameObject().getComponent<UICursorOverride>()) {
        const bool on = canMove();
        if (cursor->enabled() != on) cursor->setEnabled(on);
    }
}

void CameraExtentsCollider::apply() {
    const eng::Camera* c = eng::Camera::main();
    auto* edge = gameObject().getComponent<eng::EdgeCollider2D>();
    if (!c || !edge) return;
    const float w = 2 * (c->aspect() * c->orthographicSize + padding);
    const float h = 2 * (c->orthographicSize + padding);
    if (w == w_ && h == h_) return;  // the same loop as in the last step
    w_ = w;
    h_ = h;
    // The fifth point repeats the first to close the loop. At size 5, aspect 2 and padding 5 it
    // measures 30 by 20, around a 20 by 10 view.
    edge->setPoints(
        {{-w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}, {-w / 2, -h / 2}});
    edge->setEdgeRadius(padding);
}

}  // namespace kc
