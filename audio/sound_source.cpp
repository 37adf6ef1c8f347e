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
    // Weak on both sides: the sound may outlive this component (its fade-out), and a later
    // enable may already hold a newer instance when this one ends.
    inst->onDestroyed = [self = eng::Ref<SoundSource>(this), mine = eng::Ref<SoundInstance>(inst)] {
        if (SoundSource* s = self.get(); s && s->instance_ == mine) s->instance_ = nullptr;
    };
    if (randomizeStart) {
        const auto& clip = inst->audioSource->clip;
        const float length = clip ? float(clip->lengthSeconds()) : 0.0f;
        inst->audioSource->setTime(eng::engine().random.range(0.0f, length));
    }
}

void SoundSource::onDisable() {
    if (SoundInstance* inst = instance_.get()) AudioSystem::StopAndDestroy(inst);
}

}  // namespace kc::audio
