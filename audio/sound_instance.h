// One playing sound: a pooled object in the main scene with its own audio source, placed at a
// world position or riding along with an owner object, with its own fade level. Made by the
// audio system's play requests (AudioSystem::Play and friends), never by hand.
//
// Lifetime: an instance is live from the play that returned it until its sound has ended,
// its owner has gone or it was stopped; it then goes back to the pool and later serves other
// sounds. A pointer kept past the end therefore points at an instance that may be playing
// something else: callers that keep one hold a SoundRef (sound_ref.h), which reads as none
// once the sound has ended.
//
// After all other late updates of the frame, each live instance applies its volume, pitch and
// position again, so game code may steer normalizedVolume and normalizedPitch while it plays.
#pragma once

#include <cstdint>
#include <functional>

#include "audio/sound_definition.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace kc::audio {

class AudioSystemState;

class SoundInstance : public eng::Component {
    // Runs after every other late update (placement follows owners that moved in theirs).
    KC_COMPONENT_ORDER(SoundInstance, 1000000)
public:
    /// The system that started it (set by play; not owned).
    AudioSystemState* state = nullptr;
    /// The object's own audio source (set at set-up).
    eng::Ref<eng::AudioSource> audioSource;
    /// When set, a source that is not playing does not end the instance. Reset on every play.
    bool keepAliveWhenPaused = false;
    /// End the instance when its owner is destroyed or inactive. Reset to true on every play.
    bool destroyWhenOwnerInactiveOrDestroyed = true;
    eng::AssetRef<SoundDefinition> definition;
    /// The owner object: its position was read by the play; it is followed when followOwner.
    eng::Ref<eng::GameObject> owner;
    bool followOwner = false;
    /// In the owner's local frame when following, else in world space.
    eng::Vec3 localPosition;
    /// Called once when the instance goes back to the pool, then cleared. It may run after
    /// the component that set it is gone (the sound outlived it): capture an eng::Ref, not
    /// `this`.
    std::function<void()> onDestroyed;
    int listenerId = 0;
    /// A closing fade-out is running. Reset on every play.
    bool isDestroying = false;
    /// Normalised values (0 to 1), mapped by the definition; game code may change them.
    float normalizedPitch = 1;
    float normalizedVolume = 1;
    /// The running fade: level 0 to 1, from fadeStart to fadeEnd over fadeTime seconds of
    /// game time; fadeProgress of 1 or more means no fade runs.
    float fade = 1;
    float fadeTime = 0;
    float fadeStart = 0;
    float fadeEnd = 1;
    float fadeProgress = 1;

    /// From the start of a play until the instance goes back to the pool.
    bool isAlive() const { return isAlive_; }
    /// Bumped at every play and every end; a SoundRef compares it to tell one play of this
    /// pooled instance from the next.
    uint32_t generation() const { return generation_; }
    /// The application is paused or has lost focus (the audio system's one flag).
    bool isPaused() const;

    static void describe(eng::Fields<SoundInstance>& f);
    void lateUpdate() override;

private:
    friend struct SoundInstanceUtils;
    bool isAlive_ = false;
    uint32_t generation_ = 1;
};

}  // namespace kc::audio
