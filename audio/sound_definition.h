// A sound as data: the clips it may play and the rules for playing them: how each play's
// clip is chosen, how a caller's normalised volume and pitch (0 to 1) map onto the sound's
// own ranges, how often it may repeat, and its positional and mixing settings. Written as an
// asset file and shared by every component that names it:
//
//   // content/sounds/definitions/ding.json
//   { "clips": ["sounds/ding.ogg"], "mixerGroup": "effects",
//     "randomPitch": true, "minPitch": 0.9, "maxPitch": 1.1,
//     "minTimeDelay": 0.1, "playCountBetweenMinTimeDelaySteps": 2 }
//
// Fields left out keep the defaults below. Values outside a field's range, a clip entry that is
// not a file path, and unknown keys are data errors naming the file and the field.
//
// Read-only at run time except for playerInstance, which the first play sets. Units: seconds
// for times, scene units for distances, linear gain for volumes, speed ratio for pitches.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip_asset.h"
#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace kc::audio {

class SoundDefinitionPlayer;

class SoundDefinition : public eng::Asset {
    KC_ASSET(SoundDefinition)
public:
    /// How the clip of a play is chosen: a shuffle bag, or the list in order.
    enum class SelectMode { Random = 0, InOrder = 1 };

    /// The clips this sound may play. Empty: every play is refused.
    std::vector<eng::AssetRef<eng::AudioClipAsset>> clips;
    /// Each play draws its normalised volume from [0, 1]; the caller's value is ignored.
    bool randomVolume = false;
    float minVolume = 0;  ///< 0 to 1: volume at normalised volume 0
    float maxVolume = 1;  ///< 0 to 1: volume at normalised volume 1
    /// Clamp the normalised volume to [0, 1] before mapping it (else it may leave the range).
    bool clampVolume = true;
    /// Each play draws its normalised pitch from [0, 1]; the caller's value is ignored.
    bool randomPitch = false;
    float minPitch = 1;  ///< 0 to 5: pitch at normalised pitch 0 (1 = unchanged speed)
    float maxPitch = 1;  ///< 0 to 5: pitch at normalised pitch 1
    bool clampPitch = true;
    /// Repeat window, seconds of game time: a request closer than this to the last unthrottled
    /// play is throttled.
    float minTimeDelay = 0;
    /// How many throttled requests of one window still play (delayed); later ones are dropped.
    int playCountBetweenMinTimeDelaySteps = 0;
    /// A throttled play's delay is random within the window instead of stepped.
    bool randomizeDelay = false;
    float spatialBlend = 1;  ///< 0 plain stereo, 1 fully positional
    bool loop = false;       ///< loops until stopped
    SelectMode selectMode = SelectMode::Random;
    /// Mixer group by name ("effects", "voices", "music", or one the game added); empty is the
    /// master. An unknown name plays through the master with one warning per definition.
    std::string mixerGroup;
    float fadeInTime = 0;   ///< seconds; 0 starts at full level
    float fadeOutTime = 0;  ///< seconds, when stopped without a time or ended; 0 stops at once
    int listenerId = 0;     ///< the virtual listener that hears it (virtual listeners are off)
    int priority = 128;     ///< handed to the audio source; lower is kept first
    /// Use the two distances below instead of the audio system's (50 and 400).
    bool useCustomRolloff = false;
    float rolloffMinDistance = 0;  ///< full volume up to here
    float rolloffMaxDistance = 0;  ///< linear roll-off ends here

    /// Run-time link to this definition's player; never read from data. Set by the first play.
    eng::Ref<SoundDefinitionPlayer> playerInstance;

    /// The source volume for a normalised volume at a fade level (0 to 1).
    float MapVolume(float normalizedVolume, float fade) const;
    /// The source pitch for a normalised pitch.
    float MapPitch(float normalizedPitch) const;

    static void describe(eng::Fields<SoundDefinition>& f);
};

}  // namespace kc::audio

KC_ENUM(kc::audio::SoundDefinition::SelectMode, {"Random", 0}, {"InOrder", 1})
