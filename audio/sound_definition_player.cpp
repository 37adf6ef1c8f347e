/*
 * Decides whether a play request for one sound goes through, which clip it gets and how long it
 * waits, remembering earlier plays between requests. Admit measures the time since lastPlayTime
 * and counts the throttled plays it lets in. StartDelay turns that count into a delay, so it has
 * to follow Admit within the same request. MarkPlayed moves lastPlayTime for unthrottled plays
 * only, so throttled ones never prolong the window.
 */
#include "audio/sound_definition_player.h"

#include <algorithm>

#include "audio/list_utils.h"

namespace kc::audio {

void SoundDefinitionPlayer::describe(eng::Fields<SoundDefinitionPlayer>& f) {
    KC_FIELDS(f, definition);
    KC_STATE(f, lastPlayedClip, clipPool, playCountBetweenMinTimeDelaySteps, lastPlayTime);
}

SoundDefinitionPlayer::Admission SoundDefinitionPlayer::Admit(double now) {
    const double elapsed = now - lastPlayTime;
    // With a window of 0.1 and a count of 2, after a play at 5.00 the requests at 5.03 and 5.05
    // are throttled, 5.07 is dropped and 5.12 is unthrottled.
    if (elapsed < definition->minTimeDelay) {
        if (playCountBetweenMinTimeDelaySteps >= definition->playCountBetweenMinTimeDelaySteps)
            return Admission::Dropped;
        ++playCountBetweenMinTimeDelaySteps;
        return Admission::Throttled;
    }
    playCountBetweenMinTimeDelaySteps = 0;
    return Admission::Unthrottled;
}

eng::AssetRef<eng::AudioClipAsset> SoundDefinitionPlayer::ChooseClip(
    const eng::AssetRef<eng::AudioClipAsset>& overrideClip, eng::Random& random) {
    if (overrideClip) return overrideClip;
    const auto& clips = definition->clips;
    if (clips.empty()) return nullptr;
    if (definition->selectMode == SoundDefinition::SelectMode::InOrder) {
        auto at = std::find(clips.begin(), clips.end(), lastPlayedClip);
        // A last clip that is not in the list, as before the first play, starts at 0; after the
        // last entry the index equals size() and wraps to 0.
        const size_t next = at == clips.end() ? 0 : size_t(at - clips.begin()) + 1;
        lastPlayedClip = clips[next < clips.size() ? next : 0];
        return lastPlayedClip;
    }
    // Shuffle bag: each clip once per cycle, in random order.
    if (clipPool.empty()) ListUtils::AddRangeNonAlloc(clipPool, clips);
    const int index = random.range(0, int(clipPool.size()));
    lastPlayedClip = clipPool[size_t(index)];
    clipPool.erase(clipPool.begin() + index);
    return lastPlayedClip;
}

float SoundDefinitionPlayer::StartDelay(float requested, Admission admission,
                                        eng::Random& random) const {
    // Past this line the count is at least 1 and no more than the definition's, because Admit
    // raised it, so the division below never meets a zero. A window of 0.1 with a count of 2 gives
    // 0.05, then 0.1.
    if (requested != 0 || admission != Admission::Throttled) return requested;
    const float window = definition->minTimeDelay;
    if (definition->randomizeDelay) return random.value() * window;
    // The k-th accepted play of a window waits k/N of it, the N-th a whole window.
    return window * float(playCountBetweenMinTimeDelaySteps) /
           float(definition->playCountBetweenMinTimeDelaySteps);
}

void SoundDefinitionPlayer::MarkPlayed(Admission admission, double now) {
    if (admission == Admission::Unthrottled) lastPlayTime = now;
}

}  // namespace kc::audio
