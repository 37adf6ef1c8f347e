/*
 * Sends presses, releases and the idle loop through the same pair, Down and Up, each of which sets
 * a trigger on the parent's animator and plays its sound if one is set. The animator is looked up
 * in start, and without it the sounds still play.
 */
#include "game/kitchen/rolling/roll_sqweesh_script.h"

#include "audio/audio_system.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace kc {

void RollSqweeshScript::describe(eng::Fields<RollSqweeshScript>& f) {
    KC_FIELDS(f, triggerName, minRangeWaitingTime, maxRangeWaitingTime, soundDown, soundUp);
    KC_STATE(f, anim, isPressed);
    // IdleSquish draws its wait from these two limits, so they must form a valid range; equal
    // values are allowed and give a constant wait.
    f.check(
        "maxRangeWaitingTime",
        [](const RollSqweeshScript& r) {
            return r.minRangeWaitingTime >= 0 && r.maxRangeWaitingTime >= r.minRangeWaitingTime;
        },
        "waits of 0 or more, the longest not below the shortest");
}

void RollSqweeshScript::start() {
    if (eng::GameObject* p = gameObject().parent()) anim = p->getComponent<eng::Animator>();
    if (!anim) eng::logWarning(describeSelf() + ": no Animator on the parent; it cannot squish");
    if (name() == "top") startSequence(IdleSquish());
}

eng::Sequence RollSqweeshScript::IdleSquish() {
    // The loop has no exit and relies on its waits to hand control back. The first squish comes at
    // once; with waits of 5 to 20 seconds the next follows 5.2 to 20.2 seconds after it.
    for (;;) {
        Down();
        co_await eng::waitSeconds(kIdleSquishSeconds);
        Up();
        co_await eng::waitSeconds(
            eng::engine().random.range(minRangeWaitingTime, maxRangeWaitingTime));
    }
}

void RollSqweeshScript::Down() {
    if (eng::Animator* a = anim.get()) a->setTrigger(triggerName);
    if (soundDown) audio::AudioSystem::Play(soundDown, gameObject(), 1, 1);
}

void RollSqweeshScript::Up() {
    if (eng::Animator* a = anim.get()) a->setTrigger("release");
    if (soundUp) audio::AudioSystem::Play(soundUp, gameObject(), 1, 1);
}

void RollSqweeshScript::OnPointerDown(InputHandle&) {
    isPressed = true;
    Down();
}

void RollSqweeshScript::OnPointerUp(InputHandle&) {
    isPressed = false;
    Up();
}

// Sliding off an item squishes it back only if this item was pressed: a finger merely passing
// over it does not.
void RollSqweeshScript::OnPointerOut(InputHandle&) {
    if (!isPressed) return;
    // Clearing the flag keeps a second slide across the item from releasing it again.
    isPressed = false;
    Up();
}

}  // namespace kc
