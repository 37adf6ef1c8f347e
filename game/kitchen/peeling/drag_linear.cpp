/*
 * Moves the peeler in two modes, chosen by isGrabbed. While it is held, the pointer callbacks set
 * its position, velocity and tilt; once free, fixedUpdate() glides on with the velocity they left
 * and update() lets the spring level the tilt. In both modes update() is what turns the object,
 * from springState.
 */
#include "game/kitchen/peeling/drag_linear.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "game/kitchen/peeling/linear_range.h"
#include "input/input_handle.h"

namespace kc {

namespace {
constexpr float kPeelRad2Deg = 57.29578f;
}

void DragLinear::describe(eng::Fields<DragLinear>& f) {
    KC_FIELDS(f, stiffness, damping, overshootMultiplier, maxMouseAngle, minOffsetForRotation,
              clampMin, clampMax, drag);
    // springState is left out: a copy starts level, as the template does.
    KC_STATE(f, linearRangeObj, isGrabbed, offset, normalOffset, velocity);
    f.check(
        "drag", [](const DragLinear& d) { return d.drag >= 0; }, "a rate of 0 or more");
}

LinearRange* DragLinear::range() const {
    return linearRangeObj ? linearRangeObj->getComponent<LinearRange>() : nullptr;
}

LinearRangeLimits* DragLinear::limits() const {
    return linearRangeObj ? linearRangeObj->getComponent<LinearRangeLimits>() : nullptr;
}

float DragLinear::ownLinearPos(const LinearRange& r) const {
    return r.WorldToLinearPos(transform().position());
}

float DragLinear::Clamp(float pos) const {
    bool touchMin = false, touchMax = false;
    return Clamp(pos, touchMin, touchMax);
}

float DragLinear::Clamp(float pos, bool& touchMin, bool& touchMax) const {
    touchMin = touchMax = false;
    const LinearRangeLimits* lim = limits();
    // Without limits the peeler slides freely and neither touch flag is set.
    if (!lim) return pos;
    if (clampMin) {
        pos = std::max(pos, lim->min);
        touchMin = pos <= lim->min;
    }
    if (clampMax) {
        pos = std::min(pos, lim->max);
        touchMax = pos >= lim->max;
    }
    return pos;
}

float DragLinear::TiltFor(eng::Vec2 p) const {
    // The lever arm never falls below minOffsetForRotation, so a grab close to the peeler's origin
    // does not swing it wildly. With offset 1 the arm is 2; a rise of 2 then gives 45 degrees, and
    // the 15 beyond maxMouseAngle count a tenth: 31.5.
    const float a =
        std::atan2(p.y - normalOffset, std::max(minOffsetForRotation, offset)) * kPeelRad2Deg;
    const float size = std::min(std::abs(a), maxMouseAngle) +
                       overshootMultiplier * std::max(std::abs(a) - maxMouseAngle, 0.0f);
    return a >= 0 ? size : -size;
}

void DragLinear::OnStartGrab(InputHandle& handle) {
    const LinearRange* r = range();
    if (!r) return;
    const eng::Vec2 p = r->WorldToLocalPos(handle.position());
    isGrabbed = true;
    // Remembering where the peeler was gripped keeps it from jumping to the pointer on the first
    // move.
    offset = p.x - ownLinearPos(*r);
    normalOffset = p.y;
}

void DragLinear::OnUpdateGrab(InputHandle& handle) {
    const LinearRange* r = range();
    if (!r || !isGrabbed) return;
    const eng::Vec2 p = r->WorldToLocalPos(handle.position());
    const float old = ownLinearPos(*r);
    const float now = Clamp(p.x - offset);
    const float dt = eng::engine().time.deltaTime;
    // The new position is already clamped, so a peeler held against a limit reads about 0 even
    // while the pointer moves on.
    velocity = dt > 0 ? (now - old) / dt : 0;
    transform().setPosition(r->LinearToWorldPos(now));
    springState.x = TiltFor(p);
    // The held tilt follows the pointer directly, so the spring starts from rest when the grab
    // ends.
    springState.v = 0;
}

void DragLinear::OnEndGrab(InputHandle&) {
    isGrabbed = false;
}

void DragLinear::fixedUpdate() {
    const LinearRange* r = range();
    if (!r || isGrabbed) return;
    const float dt = eng::engine().time.fixedDeltaTime;
    // Exponential decay does not depend on the step length. With drag 10 and a step of 0.02 s,
    // each step keeps about 82 percent.
    velocity *= std::exp(-dt * drag);
    bool touchMin = false, touchMax = false;
    const float now = Clamp(ownLinearPos(*r) + velocity * dt, touchMin, touchMax);
    // Only speed directed into the limit is removed; the peeler can still move away from it.
    if (touchMin) velocity = std::max(velocity, 0.0f);
    if (touchMax) velocity = std::min(velocity, 0.0f);
    transform().setPosition(r->LinearToWorldPos(now));
}

void DragLinear::update() {
    if (!isGrabbed)
        springState =
            ImplicitSpring::spring_damper_implicit(springState.x, springState.v, 0, 0, stiffness,
                                                   damping, eng::engine().time.deltaTime, 1e-5f);
    transform().setLocalRotation(eng::Quat::turnDegrees(springState.x));
}

void DragLinear::onDisable() {
    velocity = 0;
    isGrabbed = false;
}

}  // namespace kc
