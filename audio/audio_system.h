// The audio library's entry point: every sound of the game is a play request here on a
// SoundDefinition, with a normalised volume and pitch (0 to 1) that the definition maps onto
// its own ranges.
//
//   SoundInstance* s = AudioSystem::Play(ding, gameObject(), 1, 1);  // may be nullptr
//   SoundRef loop = AudioSystem::PlayFollowing(hum, gameObject(), 0, 1);  // kept: a SoundRef
//   if (loop) loop->normalizedVolume = 0.5f;  // steer while it plays
//   AudioSystem::StopAndDestroy(loop);        // with the definition's fade-out
//
// A request may be refused (audio off, no clips, dropped by the definition's repeat window):
// it then returns nullptr and nothing plays; every caller must accept that. The owner is
// required: its position is read, and the sound ends (with its fade-out) when the owner is
// destroyed or deactivated, unless the instance's destroyWhenOwnerInactiveOrDestroyed is
// cleared after the play.
//
// Start-up: the application calls Init once, after the engine and its AudioService exist. The
// containers and the pool are made in the main scene as soon as it is open (at once if it
// already is, else before the first frame's updates, or at the first play if that comes
// sooner), so no play has to make objects.
#pragma once

#include <memory>

#include "audio/audio_system_state.h"
#include "audio/sound_definition.h"
#include "audio/sound_instance.h"
#include "audio/sound_ref.h"

namespace kc::audio {

class AudioSystem {
public:
    /// The one state; made by Init. Every play goes through it.
    static inline std::unique_ptr<AudioSystemState> state;

    /// Makes the state (replacing an earlier one, whose objects are taken away) and sets it
    /// up in the current engine's main scene, now or as soon as that scene is open.
    static void Init();
    /// Ends every sound and takes the containers away; plays are refused until Init again.
    static void Shutdown();

    /// At the owner's world position now, not following it.
    static SoundInstance* Play(const eng::AssetRef<SoundDefinition>& definition,
                               eng::GameObject& owner, float volume = 1, float pitch = 1);
    /// At a world position; the owner still decides how long the sound may last.
    static SoundInstance* Play(const eng::AssetRef<SoundDefinition>& definition,
                               eng::GameObject& owner, eng::Vec3 position, float volume = 1,
                               float pitch = 1);
    /// At the owner's position, riding along with it.
    static SoundInstance* PlayFollowing(const eng::AssetRef<SoundDefinition>& definition,
                                        eng::GameObject& owner, float volume = 1, float pitch = 1);
    /// Plays `clip` with the definition's settings, leaving its clip choice alone.
    static SoundInstance* PlayWithOverrideClip(const eng::AssetRef<SoundDefinition>& definition,
                                               eng::GameObject& owner,
                                               const eng::AssetRef<eng::AudioClipAsset>& clip,
                                               float volume = 1, float pitch = 1);
    /// Every setting: `delay` in seconds, `overrideClip` may be null.
    static SoundInstance* Play(const eng::AssetRef<SoundDefinition>& definition,
                               eng::GameObject& owner, eng::Vec3 position, float normalizedVolume,
                               float normalizedPitch, float delay, bool followOwner,
                               const eng::AssetRef<eng::AudioClipAsset>& overrideClip);

    /// Stops with the definition's fade-out; nullptr and ended instances are ignored.
    static void StopAndDestroy(SoundInstance* instance);
    /// The same for a kept sound: nothing when it reads as none (refused, ended, reused).
    static void StopAndDestroy(const SoundRef& sound) { StopAndDestroy(sound.get()); }
};

}  // namespace kc::audio
