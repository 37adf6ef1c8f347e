/*
 * Splits the work between input callbacks, the physics step and the frame update. The grab
 * callbacks move the object and set isGrabbed, fixedUpdate stores whether the markers lie inside
 * the target, and update reads both flags to choose the next state. Kinematic mode and gravity are
 * switched in enter, which runs once per state change. The ingredients share layerOrder and the
 * floor object, so what one does there shifts the next.
 */
#include "game/kitchen/rolling/move_ingredient.h"

#include "audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/ui/task_message_sequence.h"
#include "input/input_handle.h"

namespace kc {

float MoveIngredient::layerOrder = MoveIngredient::kFirstLayerOrder;

void MoveIngredient::describe(eng::Fields<MoveIngredient>& f) {
    KC_FIELDS(f, targetShape, touchSound);
    KC_STATE(f, bottomCollider, isInsideTarget, offset, isGrabbed);
}

bool MoveIngredient::MarkersInsideTarget() const {
    const eng::Collider2D* target = targetShape.get();
    for (const auto& child : gameObject().children()) {
        const eng::Vec3 p = child->transform().position();
        if (!target || !target->overlapPoint({p.x, p.y})) return false;
    }
    return true;
}

void MoveIngredient::OnStartGrab(InputHandle& handle) {
    isGrabbed = true;
    const eng::Vec3 p = transform().position();
    const eng::Vec3 h = handle.position();
    // Keeping this gap stops the object from jumping to the finger: at (2, 1) with the pointer at
    // (1.5, 1) it is (0.5, 0), so a pointer at (3, 2) puts the object at (3.5, 2).
    offset = {p.x - h.x, p.y - h.y};
}

void MoveIngredient::OnUpdateGrab(InputHandle& handle) {
    const eng::Vec3 h = handle.position();
    const float z = transform().position().z;
    transform().setPosition({h.x + offset.x, h.y + offset.y, z});
}

void MoveIngredient::OnEndGrab(InputHandle& handle) {
    isGrabbed = false;
    const eng::Vec3 v = handle.velocity();
    if (body_) body_->setVelocity({v.x, v.y});
}

void MoveIngredient::start() {
    // The counter is static and outlives the objects, so it is set back here; otherwise a replay
    // would go on from the last depth.
    layerOrder = kFirstLayerOrder;
    bottomCollider = eng::engine().find("bottomCollider");
    body_ = gameObject().getComponent<eng::Rigidbody2D>();
    if (!body_) eng::logError(describeSelf() + ": needs a Rigidbody2D on its object");
    if (!targetShape)
        eng::logError(describeSelf() + ": field \"targetShape\" names no Collider2D; the " +
                      "ingredient can never settle");
    if (!bottomCollider)
        eng::logError(describeSelf() + ": no object named \"bottomCollider\"; the pile " +
                      "does not rise");
}

void MoveIngredient::fixedUpdate() {
    isInsideTarget = MarkersInsideTarget();
}

void MoveIngredient::update() {
    switch (fsm.currentState) {
        case State::Uninitialized:
            fsm.SetTarget(State::Startup);
            break;
        case State::Released:
            if (body_) {
                const float dt = eng::engine().time.deltaTime;
                // Drag builds on its present value: from 1, half a second inside gives 1 + 3 * 0.5
                // = 2.5. A frame outside drops it back to 1.
                body_->setDrag(isInsideTarget ? body_->drag() + kDragGrowth * dt : kOutsideDrag);
                body_->setAngularDrag(isInsideTarget ? body_->angularDrag() + kDragGrowth * dt
                                                     : kOutsideDrag);
                // The minimum time in this state keeps an ingredient from settling right after
                // release, before the fall has gained speed.
                if (body_->velocity().length() <= kSettleSpeed && isInsideTarget &&
                    fsm.stateTime > kSettleTime) {
                    fsm.SetTarget(State::Finished);
                    // Leaves the switch so that a grab in the same frame cannot replace the
                    // Finished request.
                    break;
                }
            }
            if (isGrabbed) fsm.SetTarget(State::Grabbed);
            break;
        case State::Startup:
            if (isGrabbed) fsm.SetTarget(State::Grabbed);
            break;
        case State::Grabbed:
            if (!isGrabbed) fsm.SetTarget(State::Released);
            break;
        case State::Finished:
            break;
    }
    State from, to;
    if (fsm.UpdateAndChange(from, to)) enter(to);
}

void MoveIngredient::enter(State s) {
    switch (s) {
        case State::Startup:
            if (body_) body_->setIsKinematic(true);
            break;
        case State::Released:
            if (body_) {
                body_->setIsKinematic(false);
                body_->setGravityScale(kFallGravity);
            }
            break;
        case State::Grabbed: {
            if (body_) {
                body_->setIsKinematic(true);
                body_->setGravityScale(0);
            }
            // The step is taken before use, so the first grab gets -2.0001 and the second -2.0002;
            // OnUpdateGrab then preserves that z.
            layerOrder -= kLayerStep;
            const eng::Vec3 p = transform().position();
            transform().setPosition({p.x, p.y, layerOrder});
            if (touchSound) audio::AudioSystem::Play(touchSound, gameObject(), 1, 1);
            if (auto* m = eng::engine().findObjectOfType<TaskMessageSequence>()) m->FinishTask(0);
            break;
        }
        case State::Finished:
            if (body_) {
                body_->setIsKinematic(true);
                body_->setVelocity({0, 0});
                body_->setAngularVelocity(0);
            }
            // With its colliders off the ingredient no longer bears the next ones; the raised
            // floor takes over that job.
            for (auto* c : gameObject().getComponents<eng::Collider2D>()) c->setEnabled(false);
            // This is a substring match on the object's name, so renaming an ingredient can change
            // how far the pile rises.
            if (gameObject().name().find("carotte") == std::string::npos) {
                if (eng::GameObject* floor = bottomCollider.get()) {
                    const eng::Vec3 p = floor->transform().position();
                    floor->transform().setPosition({p.x, p.y + kFloorRise, p.z});
                }
            }
            break;
        case State::Uninitialized:
            break;
    }
}

}  // namespace kc
