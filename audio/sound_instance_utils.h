// The operations on sound instances: the play request, stopping with a fade, ending, placing,
// applying volume and pitch, and the virtual listeners. AudioSystem's play forms all come here.
#pragma once

#include "audio/audio_system_state.h"
#include "audio/sound_definition.h"
#include "audio/sound_instance.h"

namespace kc::audio {

struct SoundInstanceUtils {
    /// The play request. `owner` is required: it becomes the instance's owner. `position` is
    /// in world space; `normalizedVolume` and `normalizedPitch` are mapped by the definition;
    /// `delay` in seconds (0: the definition's repeat window may choose one); `overrideClip`
    /// plays instead of the definition's choice when set.
    /// Returns the live instance, or nullptr when refused: no state, audio off, no definition,
    /// no clips, or dropped by the repeat window. Throws eng::Error "No listener found with
    /// id N" when virtual listeners are on and the definition's listener is missing.
    static SoundInstance* Play(AudioSystemState* state,
                               const eng::AssetRef<SoundDefinition>& definition,
                               eng::GameObject& owner, eng::Vec3 position, float normalizedVolume,
                               float normalizedPitch, float delay, bool followOwner,
                               const eng::AssetRef<eng::AudioClipAsset>& overrideClip);
    /// Stops, fading out over `fadeOutTime` seconds (negative: the definition's fade-out;
    /// 0: at once). Does nothing for nullptr, an instance that is not alive, or one already
    /// fading out.
    static void StopAndDestroy(SoundInstance* instance, float fadeOutTime);
    /// Ends at once: onDestroyed runs, and the object goes back to the pool, silent.
    static void Destroy(SoundInstance* instance);
    /// Puts the instance's object where its sound is: localPosition taken through the owner
    /// when following, else as it is; through the virtual listeners when they are on. An owner
    /// that is gone leaves the object where it was.
    static void UpdateTransform(SoundInstance& instance);
    static void UpdateNormalizedVolume(SoundInstance& instance);
    static void UpdateNormalizedPitch(SoundInstance& instance);
    /// Resets what a pooled instance may carry over from its last play.
    static void InitFromPoolBeforeEnable(SoundInstance& instance);

    /// The virtual listener with that id, or nullptr (id out of range or an empty entry).
    static eng::GameObject* GetListenerTransform(const AudioSystemState& state, int id);
    /// The listener's position in the list, or -1.
    static int GetListenerId(const AudioSystemState& state, const eng::GameObject* listener);
    /// Stores `listener` at `cameraId`, growing the list with empty entries as needed.
    static void SetListenerTransform(AudioSystemState& state, int cameraId,
                                     eng::GameObject* listener);
    /// (value − a) ÷ (b − a), not clamped; 0 when a equals b.
    static float InverseLerpUnclamped(float a, float b, float value);
};

}  // namespace kc::audio
