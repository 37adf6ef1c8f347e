// The run-time companion of one sound definition: what its clip choice and repeat window need
// to remember from one play to the next. The audio system makes one per definition at the
// definition's first play, on an object "Sound: <definition name>" under "__SOUND_PLAYERS" in
// the main scene, and never destroys it.
//
// The play policy lives here, as the steps a play request runs in order:
//   Admit (repeat window) -> ChooseClip -> StartDelay -> ... the sound starts ... -> MarkPlayed.
// Times are seconds of scaled game time, so the window stands still while the game is paused.
#pragma once

#include <vector>

#include "audio/sound_definition.h"
#include "engine/core/component.h"
#include "engine/core/random.h"

namespace kc::audio {

class SoundDefinitionPlayer : public eng::Component {
    KC_COMPONENT(SoundDefinitionPlayer)
public:
    /// How the repeat window took a request.
    enum class Admission {
        Unthrottled,  ///< outside the window: plays now and opens a new window
        Throttled,    ///< inside the window but within its count: plays delayed
        Dropped,      ///< inside the window, count used up: refused
    };

    eng::AssetRef<SoundDefinition> definition;
    /// The clip of the last play that chose one.
    eng::AssetRef<eng::AudioClipAsset> lastPlayedClip;
    /// Clips not yet played in the current shuffle cycle.
    std::vector<eng::AssetRef<eng::AudioClipAsset>> clipPool;
    /// Throttled plays accepted since the last unthrottled play.
    int playCountBetweenMinTimeDelaySteps = 0;
    /// Game time of the last unthrottled play; the start value puts the first request outside
    /// any window.
    double lastPlayTime = -999;
    /// Warnings already given for this definition (an unknown mixer group, no clips).
    bool warnedUnknownGroup = false;
    bool warnedNoClips = false;

    /// The repeat window at `now`. A dropped request changes nothing.
    Admission Admit(double now);
    /// The clip to play: `overrideClip` when given (the choice state is then left alone),
    /// else the next one by the definition's select mode. Needs at least one clip.
    eng::AssetRef<eng::AudioClipAsset> ChooseClip(
        const eng::AssetRef<eng::AudioClipAsset>& overrideClip, eng::Random& random);
    /// The start delay in seconds: the caller's, unless it is 0 and the play is throttled.
    float StartDelay(float requested, Admission admission, eng::Random& random) const;
    /// After the sound started: an unthrottled play moves the window to `now`.
    void MarkPlayed(Admission admission, double now);

    static void describe(eng::Fields<SoundDefinitionPlayer>& f);
};

}  // namespace kc::audio
