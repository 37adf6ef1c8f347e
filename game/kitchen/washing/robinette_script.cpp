/*
 * Runs the tap from the physics step. A press stores the pointer and its place; while it is held,
 * fixedUpdate() pulls the lever, and on release it gives one torque kick. The open state is then
 * read back from the hinge angle, so the lever's real position decides what the water does, not
 * the gesture.
 */
#include "game/kitchen/washing/robinette_script.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/sound/continuous_sounds.h"

namespace kc {

void RobinetteScript::describe(eng::Fields<RobinetteScript>& f) {
    KC_FIELDS(f, waterColliderObj, waterAnim, waterSplashAnim, waterSound, force, forcePull,
              limitAngle);
    KC_STATE(f, lastMousePos, isOpen, downWasOpen);
}

float RobinetteScript::HingeAngle() const {
    const auto* hinge = gameObject().getComponent<eng::HingeJoint2D>();
    // The joint counts counter-clockwise as positive, hence the minus: a joint angle of -40 with
    // reference 0 gives 40, beyond the default limit of 30. Without a hinge the angle is 0.
    return hinge ? -(hinge->jointAngle() - hinge->referenceAngle()) : 0.0f;
}

void RobinetteScript::start() {
    const struct {
        const char* field;
        bool set;
        const char* what;
    } named[] = {{"waterColliderObj", bool(waterColliderObj), "the water's collider object"},
                 {"waterAnim", bool(waterAnim), "the water's animator"},
                 {"waterSplashAnim", bool(waterSplashAnim), "the splash's animator"}};
    for (const auto& n : named)
        if (!n.set)
            eng::logWarning(describeSelf() + ": field \"" + n.field + "\" must name " + n.what +
                            "; that part of the running water will not show");
    if (!gameObject().getComponent<eng::HingeJoint2D>())
        eng::logWarning(describeSelf() +
                        ": the tap needs a HingeJoint2D beside it; it stays closed");
}

void RobinetteScript::OnPointerDown(InputHandle& handle) {
    const eng::Vec3 p = handle.position();
    lastMousePos = {p.x, p.y};
    downHandle = handle;
    // Kept from the press, since dragging may change isOpen before the release picks the flick's
    // direction.
    downWasOpen = isOpen;
    holding_ = true;
}

void RobinetteScript::fixedUpdate() {
    auto* body = gameObject().getComponent<eng::Rigidbody2D>();
    const InputHandle* h = downHandle.get();
    // holding_ limits the flick to one step; an empty handle alone would repeat the torque in
    // every step.
    if (holding_ && (!h || !h->IsPointerPressed)) {
        // Let go: flicked toward the other position (clockwise opens).
        holding_ = false;
        downHandle.reset();
        h = nullptr;
        if (body) body->addTorque(force * (downWasOpen ? 1.0f : -1.0f));
    }
    if (holding_ && h && body) {
        const eng::Vec3 p = h->position();
        // lastMousePos stays at the press, so a pointer held 0.5 units away keeps pulling with 50
        // at the default forcePull.
        body->addForce(eng::Vec2{p.x - lastMousePos.x, p.y - lastMousePos.y} * forcePull);
    }
    isOpen = HingeAngle() > limitAngle;
    if (eng::GameObject* w = waterColliderObj.get(); w && w->activeSelf() != isOpen)
        w->setActive(isOpen);
    if (auto* a = waterAnim.get()) a->setBool("go_cool", isOpen);
    if (auto* a = waterSplashAnim.get()) a->setBool("splash", isOpen);
    if (eng::GameObject* o = waterSound.get())
        if (auto* s = o->getComponent<WaterSound>()) s->isActive = isOpen;
}

}  // namespace kc
