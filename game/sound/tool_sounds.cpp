/*
 * Each update turns the state of a tool or of the game into the normalised volume and pitch of the
 * sound instance on the component's own object, or into one-shot plays. The tool components look
 * up their partner interface on the referenced object anew every frame, so a missing target or
 * partner reads as no motion and no grab. The clock reads the GameState and StepState instances
 * instead.
 */
#include "game/sound/tool_sounds.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_system.h"
#include "audio/sound_source.h"
#include "engine/core/engine.h"
#include "game/flow/game_state.h"
#include "game/flow/step_state.h"
#include "game/sound/continuous_sounds.h"
#include "game/sound/sound_partners.h"

namespace kc {

namespace {
audio::SoundInstance* ownSound(const eng::Component& c) {
    auto* source = c.gameObject().getComponent<audio::SoundSource>();
    return source ? source->instance() : nullptr;
}
}  // namespace

void DragLinearSound::describe(eng::Fields<DragLinearSound>& f) {
    KC_FIELDS(f, target);
}

void DragLinearSound::start() {
    audio::SoundInstance* s = ownSound(*this);
    if (!s || !s->audioSource || !s->audioSource->clip) return;
    const double length = s->audioSource->clip->lengthSeconds();
    s->audioSource->setTime(audio::AudioSystem::state->random.range(0.0f, float(length)));
}

void DragLinearSound::update() {
    audio::SoundInstance* s = ownSound(*this);
    if (!s) return;
    const auto* drag = target ? findSoundPartner<IDragLinearSoundSource>(*target) : nullptr;
    const float v = drag ? std::abs(drag->dragLinearVelocity()) : 0.0f;
    const float step = kSwing * eng::engine().time.deltaTime;
    // The volume target is full from speed 2 and the pitch target from speed 5: at speed 3 they
    // are 1 and 0.6. The step scales with the frame time, 0.2 for a frame of 0.02 s.
    s->normalizedVolume = moveTowards(s->normalizedVolume, std::min(v * 0.5f, 1.0f), step);
    s->normalizedPitch = moveTowards(s->normalizedPitch, std::min(v / 5, 1.0f), step);
}

void DragLinearGrabSound::describe(eng::Fields<DragLinearGrabSound>& f) {
    KC_FIELDS(f, target, grab, release);
    KC_STATE(f, prevWasGrabbed);
}

void DragLinearGrabSound::update() {
    const auto* drag = target ? findSoundPartner<IDragLinearSoundSource>(*target) : nullptr;
    const bool grabbed = drag && drag->dragLinearIsGrabbed();
    // Acts only on a change since the last update; losing the target in mid-grab counts as letting
    // go and plays `release`.
    if (grabbed && !prevWasGrabbed)
        audio::AudioSystem::Play(grab, gameObject(), 1, 1);
    else if (!grabbed && prevWasGrabbed)
        audio::AudioSystem::Play(release, gameObject(), 1, 1);
    prevWasGrabbed = grabbed;
}

void CarotteGrateSound::describe(eng::Fields<CarotteGrateSound>& f) {
    KC_FIELDS(f, carotte, maxSpeed, positiveSpeed, negativeSpeed);
}

void CarotteGrateSound::update() {
    audio::SoundInstance* s = ownSound(*this);
    if (!s) return;
    const auto* grate = carotte ? findSoundPartner<IGrateCarrotSoundSource>(*carotte) : nullptr;
    float speed = 0;
    if (grate && grate->grateIsTouching() && grate->grateIsGrabbed())
        speed = grate->grateVelocityAlongSurface();
    if ((speed > 0 && !positiveSpeed) || (speed < 0 && !negativeSpeed)) speed = 0;
    const float a = maxSpeed == 0 ? 0.0f : std::clamp(std::abs(speed) / maxSpeed, 0.0f, 1.0f);
    // The clamp keeps a long frame from overshooting: 0.01 s closes a fifth of the gap, 0.05 s or
    // more lands on the target.
    const float k = std::clamp(kGlide * eng::engine().time.deltaTime, 0.0f, 1.0f);
    s->normalizedVolume += (a - s->normalizedVolume) * k;
    s->normalizedPitch += (a - s->normalizedPitch) * k;
}

float ProgressTimerAudio::volumeNow() {
    const GameState* gs = GameState::instance.get();
    float a = 0, b = 0;
    if (gs && gs->isSessionStarted) {
        float p = gs->maxTime > 0 ? gs->currentTimePassed / gs->maxTime : 0.0f;
        p = std::clamp(p, 0.0f, 1.0f);
        // Rises from 0 at p = 0.6666 to 1 at 0.7; halfway, at 0.6833, the playing volume is 0.2 +
        // 0.4 * 0.5 = 0.4.
        a = std::clamp((p - 0.6666f) / 0.0334f, 0.0f, 1.0f);
        // Result and ending scenes have no step: the clock is silent there.
        const StepState* step = StepState::instance.get();
        b = gs->isPaused || !step || step->success ? 0.0f : 1.0f;
    }
    return (kQuiet + (kLoud - kQuiet) * a) * b;
}

void ProgressTimerAudio::update() {
    if (audio::SoundInstance* s = ownSound(*this)) s->normalizedVolume = volumeNow();
}

}  // namespace kc
