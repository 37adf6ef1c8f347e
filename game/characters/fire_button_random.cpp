/*
 * Starts and stops a fire through animator triggers, choosing by a random draw between a failing
 * and a good start. start() looks the animator up once; without it the presses still draw and
 * still play a sound.
 */
#include "game/characters/fire_button_random.h"

#include "audio/audio_system.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace kc {

void FireButtonRandom::describe(eng::Fields<FireButtonRandom>& f) {
    KC_FIELDS(f, myFire, fireSound1, fireSound2);
    KC_STATE(f, fireAnim);
    f.method("pressButtonFire", &FireButtonRandom::pressButtonFire)
        .method("unpressButtonFire", &FireButtonRandom::unpressButtonFire);
}

void FireButtonRandom::start() {
    eng::GameObject* fire = myFire.get();
    fireAnim = fire ? fire->getComponent<eng::Animator>() : nullptr;
    if (!fireAnim) eng::logWarning(describeSelf() + ": myFire has no animator");
}

void FireButtonRandom::pressButtonFire() {
    eng::Animator* anim = fireAnim.get();
    // A draw of 0.7 fails and plays fireSound1; exactly 0.5 counts as good and plays fireSound2.
    const bool failed = eng::engine().random.range(0.0f, 1.0f) > 0.5f;
    if (failed && anim) anim->setTrigger("failed");
    audio::AudioSystem::Play(failed ? fireSound1 : fireSound2, gameObject(), 1, 1);
    if (anim) anim->setTrigger("startFire");
}

void FireButtonRandom::unpressButtonFire() {
    if (auto* anim = fireAnim.get()) anim->setTrigger("stopFire");
}

}  // namespace kc
