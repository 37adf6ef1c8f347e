/*
 * Drives sounds from motion and flow. The contact handlers turn impact speed into the volume of a
 * one-shot, while VelocitySound and WaterSound start a sound on enable, steer it each frame and
 * destroy it on disable. Both reach that sound through a SoundRef and skip the steering when it
 * gives none. One closes a share of the gap per frame, the other moves by a fixed step through
 * moveTowards.
 */
#include "game/sound/continuous_sounds.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_system.h"
#include "engine/core/contact.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody2d.h"

namespace kc {

using audio::AudioSystem;

float moveTowards(float value, float target, float step) {
    // Landing on the target stops the value from swinging around it: from 0.95 towards 1 with step
    // 0.16 the result is 1, not 1.11.
    if (std::abs(target - value) <= step) return target;
    return value + (target > value ? step : -step);
}

void CollisionSound::describe(eng::Fields<CollisionSound>& f) {
    KC_FIELDS(f, sound, maxSpeed);
}

void CollisionSound::onContact(const eng::Contact& contact) {
    // Only the start of a contact sounds, and a zero maxSpeed is turned away before the division.
    if (contact.phase != eng::ContactPhase::Begin || maxSpeed == 0) return;
    const float v = contact.relativeVelocity.length() / maxSpeed;
    // The negated test also rejects NaN, which `v <= 0` would let through.
    if (!(v > 0)) return;
    AudioSystem::Play(sound, gameObject(), std::min(v, 1.0f), 1);
}

void SoundOnCollision::describe(eng::Fields<SoundOnCollision>& f) {
    KC_FIELDS(f, sound, maxVelocity, minVelocity);
}

void SoundOnCollision::onContact(const eng::Contact& contact) {
    if (contact.phase != eng::ContactPhase::Begin || minVelocity == maxVelocity) return;
    // With limits 2 and 10, a contact at 6 gives 4 / 8 = 0.5, one at 2 gives 0 and stays silent,
    // and one at 18 gives 2, capped to 1 below.
    const float v = (contact.relativeVelocity.length() - minVelocity) / (maxVelocity - minVelocity);
    if (!(v > 0)) return;
    AudioSystem::Play(sound, gameObject(), std::min(v, 1.0f), 1);
}

void VelocitySound::describe(eng::Fields<VelocitySound>& f) {
    KC_FIELDS(f, sound, maxSpeed);
}

void VelocitySound::onEnable() {
    // Starts silent; update brings the volume up once the body moves.
    instance = AudioSystem::PlayFollowing(sound, gameObject(), 0, 1);
    // Several rolling objects do not sound in step: each starts somewhere in its clip.
    if (audio::SoundInstance* s = instance.get())
        if (s->audioSource && s->audioSource->clip) {
            const double length = s->audioSource->clip->lengthSeconds();
            s->audioSource->setTime(audio::AudioSystem::state->random.range(0.0f, float(length)));
        }
}

void VelocitySound::onDisable() {
    AudioSystem::StopAndDestroy(instance);
    instance.reset();
}

void VelocitySound::update() {
    audio::SoundInstance* s = instance.get();
    if (!s) return;
    const auto* body = gameObject().getComponent<eng::Rigidbody2D>();
    const float speed = body ? body->velocity().length() : 0.0f;
    const float target = maxSpeed > 0 ? std::clamp(speed / maxSpeed, 0.0f, 1.0f) : 0.0f;
    // The share of the remaining gap closed this frame. At 1/60 s it is 15 / 60 = 0.25, so a
    // volume of 0 heading for 1 goes to 0.25, then 0.4375. The clamp keeps a frame longer than
    // 1/15 s from overshooting.
    const float k = std::clamp(kGlide * eng::engine().time.deltaTime, 0.0f, 1.0f);
    s->normalizedVolume += (target - s->normalizedVolume) * k;
    s->normalizedPitch += (target - s->normalizedPitch) * k;
}

void WaterSound::describe(eng::Fields<WaterSound>& f) {
    KC_FIELDS(f, startSnd, loopSnd, endSnd);
    KC_STATE(f, wasActive, isActive);
}

void WaterSound::onEnable() {
    // The loop runs at volume 0 from the start, so opening the tap only has to raise it.
    loopInstance = AudioSystem::Play(loopSnd, gameObject(), 0, 1);
}

void WaterSound::onDisable() {
    AudioSystem::StopAndDestroy(loopInstance);
    loopInstance.reset();
}

void WaterSound::update() {
    if (isActive && !wasActive) {
        startInstance = AudioSystem::Play(startSnd, gameObject(), 1, 1);
        // Forget the start sound when it ends, unless a newer one has taken the field.
        if (audio::SoundInstance* s = startInstance.get()) {
            // The sound may end after this component is gone, hence a Ref in the callback instead
            // of a bare `this`.
            const eng::Ref<WaterSound> self(this);
            const audio::SoundRef mine = startInstance;
            s->onDestroyed = [self, mine] {
                if (self && self->startInstance == mine.get()) self->startInstance.reset();
            };
        }
    } else if (wasActive && !isActive) {
        AudioSystem::Play(endSnd, gameObject(), 1, 1);
    }
    // At 10 per second the loop goes from silent to full in 0.1 s, and back just as fast.
    if (audio::SoundInstance* loop = loopInstance.get())
        loop->normalizedVolume = moveTowards(loop->normalizedVolume, isActive ? 1.0f : 0.0f,
                                             kSwing * eng::engine().time.deltaTime);
    // A start sound still playing when the tap closes is cut off, so it does not run on under the
    // end sound.
    if (startInstance && !isActive) AudioSystem::StopAndDestroy(startInstance);
    // Has to come last: the tests above find an opening or closing by comparing with the previous
    // frame.
    wasActive = isActive;
}

}  // namespace kc
