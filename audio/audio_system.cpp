/*
 * Owns the life of the one audio state and forwards play requests to SoundInstanceUtils::Play.
 * Init builds the state and Shutdown ends its sounds and drops it. The play functions differ just
 * in what they fill in for the caller: position, delay, following and override clip. They pass the
 * state pointer as it is, so it is null before Init and after Shutdown.
 */
#include "audio/audio_system.h"

#include "audio/sound_instance_utils.h"

namespace kc::audio {

// Shuts down first, since merely replacing the state would leave the old containers behind in the
// scene.
void AudioSystem::Init() {
    Shutdown();
    state = std::make_unique<AudioSystemState>();
    // Derived from the game's seed, so the sounds' draws follow it, but altered so that the two
    // generators do not start from the same seed.
    if (eng::Engine::exists()) state->random.setSeed(eng::engine().random.seed() ^ 0x5eedA0D10ull);
    // May return false when the main scene is not open yet. The result can be ignored because the
    // hook added next tries again at each frame's start.
    state->SetUp();
    state->AttachTo(eng::engine());
}

// Does nothing without a state, so repeated calls and the one at the start of Init are harmless.
void AudioSystem::Shutdown() {
    if (!state) return;
    if (eng::Engine::exists()) {
        // Sounds end now (their holders hear of it through onDestroyed); objects go at the end
        // of the frame. Refs to objects of an engine that is gone read as none.
        SimpleGameObjectPool& pool = state->audioSourceInstancePool;
        const std::vector<eng::Ref<eng::GameObject>> live = pool.activeFromPool();  // changes below
        for (const auto& ref : live)
            if (eng::GameObject* obj = ref.get())
                if (auto* inst = obj->getComponent<SoundInstance>())
                    SoundInstanceUtils::Destroy(inst);
        pool.DestroyAllActive();
        eng::Engine& e = eng::engine();
        if (eng::GameObject* o = state->playersContainer.get()) e.destroy(o);
        if (eng::GameObject* o = pool.containerTransform.get()) e.destroy(o);
    }
    // Comes last: pool above refers into the state. Its destructor also takes the start hook out
    // of the engine, and it runs even when no engine exists.
    state.reset();
}

// The position is read once, at the call; a moving owner leaves the sound behind.
SoundInstance* AudioSystem::Play(const eng::AssetRef<SoundDefinition>& definition,
                                 eng::GameObject& owner, float volume, float pitch) {
    return SoundInstanceUtils::Play(state.get(), definition, owner, owner.transform().position(),
                                    volume, pitch, 0, false, nullptr);
}

SoundInstance* AudioSystem::Play(const eng::AssetRef<SoundDefinition>& definition,
                                 eng::GameObject& owner, eng::Vec3 position, float volume,
                                 float pitch) {
    return SoundInstanceUtils::Play(state.get(), definition, owner, position, volume, pitch, 0,
                                    false, nullptr);
}

// Passes true for following, so the owner's position here is just the starting point.
SoundInstance* AudioSystem::PlayFollowing(const eng::AssetRef<SoundDefinition>& definition,
                                          eng::GameObject& owner, float volume, float pitch) {
    return SoundInstanceUtils::Play(state.get(), definition, owner, owner.transform().position(),
                                    volume, pitch, 0, true, nullptr);
}

SoundInstance* AudioSystem::PlayWithOverrideClip(const eng::AssetRef<SoundDefinition>& definition,
                                                 eng::GameObject& owner,
                                                 const eng::AssetRef<eng::AudioClipAsset>& clip,
                                                 float volume, float pitch) {
    return SoundInstanceUtils::Play(state.get(), definition, owner, owner.transform().position(),
                                    volume, pitch, 0, false, clip);
}

// The full form; the shorter ones stand for a delay of 0 and, unless their name says otherwise, no
// following and no override clip.
SoundInstance* AudioSystem::Play(const eng::AssetRef<SoundDefinition>& definition,
                                 eng::GameObject& owner, eng::Vec3 position, float normalizedVolume,
                                 float normalizedPitch, float delay, bool followOwner,
                                 const eng::AssetRef<eng::AudioClipAsset>& overrideClip) {
    return SoundInstanceUtils::Play(state.get(), definition, owner, position, normalizedVolume,
                                    normalizedPitch, delay, followOwner, overrideClip);
}

void AudioSystem::StopAndDestroy(SoundInstance* instance) {
    // The -1 stands for no time given, which leaves the fade-out to the definition.
    SoundInstanceUtils::StopAndDestroy(instance, -1);
}

}  // namespace kc::audio
