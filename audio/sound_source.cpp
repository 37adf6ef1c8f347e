/*
 * Ties one following play to the time a component is enabled, keeping it in a SoundRef from
 * onEnable to onDisable.
 */
#include "audio/sound_source.h"

#include "audio/audio_system.h"

namespace kc::audio {

void SoundSource::describe(eng::Fields<SoundSource>& f) {
    KC_FIELDS(f, soundDefinition, startVolume, startPitch, randomizeStart);
}

void SoundSource::onEnable() {
    SoundInstance* inst =
        AudioSystem::PlayFollowing(soundDefinition, gameObject(), startVolume, startPitch);
    instance_ = inst;
    if (!inst) return;
    if (randomizeStart) {
        const auto& clip = inst->audioSource->clip;
        const float length = clip ? float(clip->lengthSeconds()) : 0.0f;
        // A 2-second clip starts somewhere from 0 to 2; without a clip the range shrinks to 0.
        inst->audioSource->setTime(AudioSystem::state->random.range(0.0f, length));
    }
}

void SoundSource::onDisable() {
    AudioSystem::StopAndDestroy(instance_);
}

}  // namespace kc::audio
