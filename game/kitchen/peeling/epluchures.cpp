/*
 * Makes peel strips, grows them and sheds them. The instantiator fills the place under the peeler
 * whenever it is free; the strip sets its animator's speed from the peeler's velocity until
 * Release() hands it to physics, then counts down its life. The strip's isReleased flag is what
 * links the two classes.
 */
#include "game/kitchen/peeling/epluchures.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody2d.h"
#include "game/kitchen/peeling/drag_linear.h"

namespace kc {

void EpluchuresInstantiator::start() {
    // A template left active would show as a strip of its own.
    if (stripTemplate) stripTemplate->setActive(false);
}

void EpluchuresInstantiator::update() {
    if (!stripTemplate) return;
    if (activeEpluchure) {
        auto* strip = activeEpluchure->getComponent<Epluchures>();
        // A released strip still exists for a while, so the flag, not its destruction, frees the
        // place.
        if (!strip || !strip->isReleased) return;
    }
    const eng::Transform& t = stripTemplate->transform();
    eng::GameObject* copy =
        eng::engine().instantiate(*stripTemplate, t.position(), t.rotation(), &gameObject());
    copy->setActive(true);
    if (auto* anim = copy->getComponent<eng::Animator>())
        anim->setInteger("id", eng::engine().random.range(0, 3));
    activeEpluchure = copy;
}

float Epluchures::GrowthRate(float v) {
    // A speed of 5 gives 0.5 and 25 gives 1. Pulling back gives 0, so the curl pauses and does not
    // shrink.
    return std::clamp(std::max(v, 0.0f) / kFullRateSpeed, 0.0f, 1.0f);
}

void Epluchures::start() {
    auto* source = gameObject().getComponent<eng::AudioSource>();
    if (!source || clips.empty()) return;
    eng::Random& random = eng::engine().random;
    source->clip = clips[size_t(random.range(0, int(clips.size())))];
    source->volume = random.range(0.2f, 0.7f);
    source->pitch = random.range(1.8f, 2.1f);
    source->play();
}

void Epluchures::update() {
    if (isReleased) {
        life -= eng::engine().time.deltaTime;
        if (life <= 0) eng::engine().destroy(&gameObject());
        return;
    }
    growWithPeeler();
}

void Epluchures::growWithPeeler() {
    if (isReleased) return;
    auto* anim = gameObject().getComponent<eng::Animator>();
    const DragLinear* drag = speedObject ? speedObject->getComponent<DragLinear>() : nullptr;
    if (anim) anim->speed = GrowthRate(drag ? drag->velocity : 0);
}

void Epluchures::Release() {
    if (isReleased) return;
    eng::Random& random = eng::engine().random;
    if (auto* body = gameObject().getComponent<eng::Rigidbody2D>()) {
        // Forces do not move a kinematic body, so this comes first.
        body->setIsKinematic(false);
        body->addForce(random.insideUnitCircle() * 300.0f);
        const eng::Vec3 up = transform().up();
        // The random push is at most 300, so this 400 against the strip's up direction outweighs
        // it.
        body->addForce(eng::Vec2{up.x, up.y} * -400.0f);
        body->addTorque(float(random.range(-200, 200)));
    }
    if (auto* anim = gameObject().getComponent<eng::Animator>()) anim->setEnabled(false);
    isReleased = true;
    // Without a parent the strip no longer moves with the peeler or disappears with it.
    gameObject().setParent(nullptr, true);
}

}  // namespace kc
