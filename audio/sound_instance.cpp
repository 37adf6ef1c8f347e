#include "audio/sound_instance.h"

#include "audio/audio_system_state.h"
#include "audio/interpolation.h"
#include "audio/sound_instance_utils.h"

namespace kc::audio {

void SoundInstance::describe(eng::Fields<SoundInstance>& f) {
    KC_STATE(f, audioSource, keepAliveWhenPaused, destroyWhenOwnerInactiveOrDestroyed, definition,
             followOwner, localPosition, normalizedVolume, normalizedPitch, fade);
}

bool SoundInstance::isPaused() const {
    return state && state->IsPaused();
}

void SoundInstance::lateUpdate() {
    if (!isAlive_) return;
    if (fadeProgress < 1) {
        // Scaled time: a fade stands still while the game is paused.
        if (fadeTime > 0)
            fadeProgress += eng::engine().time.deltaTime / fadeTime;
        else
            fadeProgress = 1;
        fade = Interpolation::Hermite(fadeStart, fadeEnd, fadeProgress);
    }

    const bool ended = !audioSource->isPlaying() && !keepAliveWhenPaused;
    const eng::GameObject* o = owner.get();
    const bool ownerGone = destroyWhenOwnerInactiveOrDestroyed && (!o || !o->activeInHierarchy());
    // Nothing ends while the application is paused or unfocused: the mixer holds every source
    // meanwhile, and the sound goes on where it was when the application comes back.
    if (!isPaused() && (ended || ownerGone) && !isDestroying) {
        SoundInstanceUtils::StopAndDestroy(this, -1);
    } else {
        SoundInstanceUtils::UpdateNormalizedVolume(*this);
        SoundInstanceUtils::UpdateNormalizedPitch(*this);
        SoundInstanceUtils::UpdateTransform(*this);
    }
    if (isDestroying && fadeProgress >= 1) SoundInstanceUtils::Destroy(this);
}

}  // namespace kc::audio
