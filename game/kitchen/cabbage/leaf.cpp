/*
 * Makes a leaf follow the finger by torque and tear off when bent too far. The grab callbacks only
 * store the finger's position and the starting offset; fixedUpdate turns them into a torque, which
 * ChouMoveScript also reads to sway the other leaves. update compares the hinge's bend with the
 * limit and switches to Dead, where enterDead drops the joints and fixedUpdate then throws the
 * leaf aside. Angles are in degrees.
 */
#include "game/kitchen/cabbage/leaf.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_system.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/rigidbody2d.h"
#include "input/input_handle.h"

namespace kc {

namespace {
constexpr float kLeafRad2Deg = 57.29578f;
// A torn leaf is pushed sideways until it moves this fast, and spun until this.
constexpr float kDeadPush = 100;
constexpr float kDeadMaxSpeedX = 10;
constexpr float kDeadSpin = 20;
constexpr float kDeadMaxSpin = 150;
constexpr float kDeadGravity = 5;
// The last leaf, let go by the cabbage, gets one kick.
constexpr float kKilledSpin = 400;
// A leaf left alone settles back on its spring.
constexpr float kRestDrag = 8;
constexpr float kRestAngularDrag = 10;
}  // namespace

void Leaf::describe(eng::Fields<Leaf>& f) {
    KC_FIELDS(f, releaseSound, breakAngle, spring, damping, maxTorque, animationNames);
    KC_STATE(f, grabTorque, isGrabbed, rotationOffset, currentWorldInputPos, rotationPivot);
    f.state("grabOnPressed", &Leaf::grabOnPressedFlag);
    f.check(
        "breakAngle", [](const Leaf& l) { return l.breakAngle > 0; }, "an angle above 0");
    f.check(
        "maxTorque", [](const Leaf& l) { return l.maxTorque >= 0; }, "a torque of 0 or more");
}

// Shortest signed turn from a to b, in (-180, 180]. From 350 to 10 the raw difference is -340,
// which becomes 20, so the leaf never takes the long way round.
float Leaf::DeltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);  // (-360, 360)
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// The 90 taken off makes straight above the pivot 0, matching a leaf that points up its local y
// axis. A point level with the pivot on the right gives -90, on the left 90.
float Leaf::GetRotation(eng::Vec2 pos) const {
    return std::atan2(pos.y - rotationPivot.y, pos.x - rotationPivot.x) * kLeafRad2Deg - 90;
}

// 1 when the leaf leans right of its pivot or stands straight, -1 when it leans left.
float Leaf::GetCurrentDir() const {
    const eng::Vec3 tip = transform().transformPoint({0, 1, 0});
    return tip.x >= rotationPivot.x ? 1.0f : -1.0f;
}

// A damped spring: the pull grows with the angle error and is reduced by the present spin. Only
// the size is capped at maxTorque; the sign is kept.
float Leaf::ControllerTorque(float error, float angularVelocity) const {
    const float f = spring * error - damping * angularVelocity;
    return (f < 0 ? -1.0f : 1.0f) * std::min(std::fabs(f), maxTorque);
}

// Measured from the hinge's reference angle. Without a created joint the leaf reads as unbent.
float Leaf::Bend() const {
    if (!hinge_ || !hinge_->isCreated()) return 0;
    return hinge_->jointAngle() - hinge_->referenceAngle();
}

void Leaf::OnStartGrab(InputHandle& handle) {
    isGrabbed = true;
    const eng::Vec3 p = handle.position();
    currentWorldInputPos = {p.x, p.y};
    const float bodyRotation = body_ ? body_->rotation() : transform().turnDegrees();
    // Keeps the angle between finger and leaf at the moment of the grab, so the leaf does not jump
    // to the finger. With the finger at 10 and the leaf at 25 the offset is 15; moving the finger
    // to 30 then asks for 45.
    rotationOffset = DeltaAngle(GetRotation(currentWorldInputPos), bodyRotation);
}

void Leaf::OnUpdateGrab(InputHandle& handle) {
    const eng::Vec3 p = handle.position();
    currentWorldInputPos = {p.x, p.y};
}

void Leaf::OnEndGrab(InputHandle&) {
    isGrabbed = false;
}

void Leaf::start() {
    body_ = gameObject().getComponent<eng::Rigidbody2D>();
    hinge_ = gameObject().getComponent<eng::HingeJoint2D>();
    animator_ = gameObject().getComponentInChildren<eng::Animator>(true);
    if (!body_) eng::logError(describeSelf() + ": needs a Rigidbody2D on its object");
    if (hinge_) {
        // Read once, while the hinge exists. The torn leaf still uses this point to tell which
        // side it is on.
        rotationPivot = hinge_->worldAnchor();
    } else {
        eng::logError(describeSelf() + ": needs a HingeJoint2D on its object (its pivot)");
        const eng::Vec3 p = transform().position();
        rotationPivot = {p.x, p.y};
    }
    if (animator_) {
        const std::string& objectName = animator_->gameObject().name();
        for (const auto& a : animationNames)
            if (a.object == objectName) poseState_ = &a.state;
        if (!poseState_)
            eng::logWarning(describeSelf() + ": no pose state in \"animationNames\" for \"" +
                            objectName + "\"; the leaf does not stretch");
    }
}

void Leaf::fixedUpdate() {
    // Reset on every step so that a leaf released or torn adds nothing to the sum ChouMoveScript
    // takes.
    grabTorque = 0;
    if (!body_) return;
    switch (fsm.currentState) {
        case State::Alive: {
            // A held leaf has no drag, which leaves the controller's own damping as the only
            // brake; a free one is slowed so it settles.
            body_->setDrag(isGrabbed ? 0 : kRestDrag);
            body_->setAngularDrag(isGrabbed ? 0 : kRestAngularDrag);
            if (!isGrabbed) break;
            const float target = rotationOffset + GetRotation(currentWorldInputPos);
            const float e = DeltaAngle(body_->rotation(), target);
            grabTorque = ControllerTorque(e, body_->angularVelocity());
            body_->addTorque(grabTorque);
            break;
        }
        case State::Dead: {
            const float dir = GetCurrentDir();
            // The limits only stop further pushing and do not cap the speed. The torque has the
            // opposite sign to the push, so a leaf flying right turns clockwise.
            if (std::fabs(body_->velocity().x) < kDeadMaxSpeedX)
                body_->addForce({kDeadPush * dir, 0});
            if (std::fabs(body_->angularVelocity()) < kDeadMaxSpin)
                body_->addTorque(-kDeadSpin * dir);
            body_->setGravityScale(kDeadGravity);
            // The resting drag would otherwise slow the fall.
            body_->setDrag(0);
            break;
        }
        case State::Uninitialized:
            break;
    }
}

void Leaf::update() {
    switch (fsm.currentState) {
        case State::Uninitialized:
            fsm.SetTarget(State::Alive);
            break;
        case State::Alive:
            if (TearsAt(Bend())) fsm.SetTarget(State::Dead);
            break;
        case State::Dead:
            break;
    }
    State from, to;
    // Runs the tearing effects once, on the change into Dead.
    if (fsm.UpdateAndChange(from, to) && to == State::Dead && from != State::Dead) enterDead();
    // The pose animator runs at speed 0, so the pose only needs setting when it changes.
    const int pose = isGrabbed ? 1 : 0;
    if (animator_ && poseState_ && pose != shownPose_) {
        // The last argument is 0 for a free leaf and 1 for a held one, the two poses the stretch
        // switches between.
        animator_->play(*poseState_, -1, float(pose));
        shownPose_ = pose;
    }
}

void Leaf::enterDead() {
    // Disabled first so the joints let go in this frame, not at its end.
    if (auto* springJoint = gameObject().getComponent<eng::SpringJoint2D>()) {
        springJoint->setEnabled(false);
        eng::engine().destroy(springJoint);
    }
    if (hinge_) {
        hinge_->setEnabled(false);
        eng::engine().destroy(hinge_);
        // Cleared so that Bend returns 0 instead of reading a destroyed joint.
        hinge_ = nullptr;
    }
    // A leaf torn by hand already moves with the pull; only one let go without a finger on it
    // needs this kick to start.
    if (!isGrabbed && body_) {
        const float dir = GetCurrentDir();
        body_->addTorque(-kKilledSpin * dir);
        body_->addForce({kDeadPush * dir, 0});
    }
    audio::AudioSystem::Play(releaseSound, gameObject(), 1, 1);
    // With its colliders off the falling leaf no longer bumps into the others or catches presses.
    for (auto* c : gameObject().getComponents<eng::Collider2D>()) c->setEnabled(false);
}

}  // namespace kc
