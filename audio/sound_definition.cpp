/*
 * Describes a sound definition's fields to the loader and maps normalised volume and pitch onto
 * the ranges those fields set. Fields with limits get their load function wrapped in a check, so a
 * bad value is reported with its path while the asset loads. The two mapping methods only read the
 * loaded values.
 */
#include "audio/sound_definition.h"

#include <algorithm>

#include "audio/sound_definition_player.h"

namespace kc::audio {

namespace {

using Def = SoundDefinition;

// A field whose value must lie in [lo, hi]: the editor's sliders kept authors inside these
// ranges, and a value outside them is a typing slip worth naming rather than a sound that
// plays at a strange level.
template <class V>
void ranged(eng::Fields<Def>& f, const char* name, V Def::*member, V lo, V hi,
            const char* expected) {
    // Must come directly before the back() below, which picks up the entry just added.
    f.field(name, member);
    eng::FieldInfo& info = f.info().fields.back();
    // The capture copies the old load function before the new one replaces it, so the wrapper
    // calls the original and not itself.
    info.load = [load = info.load, member, lo, hi, expected](
                    const eng::Json& j, void* obj, eng::LoadContext& c, const std::string& p) {
        load(j, obj, c, p);
        const V v = static_cast<Def*>(obj)->*member;
        // Tested on the member after loading, and negated so that NaN fails as well.
        if (!(v >= lo && v <= hi)) c.fail(p, expected);
    };
}

}  // namespace

void SoundDefinition::describe(eng::Fields<SoundDefinition>& f) {
    KC_FIELDS(f, clips);
    {
        // Every entry must name a clip: a null entry would be a silent play.
        eng::FieldInfo& info = f.info().fields.back();
        // Wraps the load of clips, the field added last, so this must stay ahead of the next
        // KC_FIELDS. An empty third entry is reported at the field's path plus "/2".
        info.load = [load = info.load](const eng::Json& j, void* obj, eng::LoadContext& c,
                                       const std::string& p) {
            load(j, obj, c, p);
            const auto& clips = static_cast<Def*>(obj)->clips;
            for (size_t i = 0; i < clips.size(); ++i)
                if (!clips[i]) c.fail(p + "/" + std::to_string(i), "an audio clip file path");
        };
    }
    // An upper bound far beyond practical values, so the messages name only the lower end;
    // infinity is still refused.
    constexpr float kFar = 1e9f;
    KC_FIELDS(f, randomVolume);
    ranged(f, "minVolume", &Def::minVolume, 0.0f, 1.0f, "a volume from 0 to 1");
    ranged(f, "maxVolume", &Def::maxVolume, 0.0f, 1.0f, "a volume from 0 to 1");
    KC_FIELDS(f, clampVolume, randomPitch);
    ranged(f, "minPitch", &Def::minPitch, 0.0f, 5.0f, "a pitch from 0 to 5");
    ranged(f, "maxPitch", &Def::maxPitch, 0.0f, 5.0f, "a pitch from 0 to 5");
    KC_FIELDS(f, clampPitch);
    ranged(f, "minTimeDelay", &Def::minTimeDelay, 0.0f, kFar, "seconds, 0 or more");
    // The member and both limits must have one type for V to be deduced, so the limits are plain
    // ints here; the upper one is 1048576.
    ranged(f, "playCountBetweenMinTimeDelaySteps", &Def::playCountBetweenMinTimeDelaySteps, 0,
           1 << 20, "a count, 0 or more");
    KC_FIELDS(f, randomizeDelay);
    ranged(f, "spatialBlend", &Def::spatialBlend, 0.0f, 1.0f, "a blend from 0 to 1");
    KC_FIELDS(f, loop, selectMode);
    KC_FIELDS(f, mixerGroup);
    ranged(f, "fadeInTime", &Def::fadeInTime, 0.0f, kFar, "seconds, 0 or more");
    ranged(f, "fadeOutTime", &Def::fadeOutTime, 0.0f, kFar, "seconds, 0 or more");
    KC_FIELDS(f, listenerId, priority);
    KC_FIELDS(f, useCustomRolloff);
    ranged(f, "rolloffMinDistance", &Def::rolloffMinDistance, 0.0f, kFar, "a distance, 0 or more");
    ranged(f, "rolloffMaxDistance", &Def::rolloffMaxDistance, 0.0f, kFar, "a distance, 0 or more");
}

// A normalised 0 gives minVolume, not silence, while the fade scales the whole result and so can
// reach 0. With a range of 0.2 to 0.8, volume 0.5 and fade 0.5, the result is 0.5 * (0.2 + 0.6 *
// 0.5) = 0.25.
float SoundDefinition::MapVolume(float normalizedVolume, float fade) const {
    const float v = clampVolume ? std::clamp(normalizedVolume, 0.0f, 1.0f) : normalizedVolume;
    return fade * (minVolume + (maxVolume - minVolume) * v);
}

// Without clampPitch a request may leave the range: with 0.5 to 1.5, a pitch of 2 gives 0.5 + 1 *
// 2 = 2.5, where clamping would stop at 1.5.
float SoundDefinition::MapPitch(float normalizedPitch) const {
    const float p = clampPitch ? std::clamp(normalizedPitch, 0.0f, 1.0f) : normalizedPitch;
    return minPitch + (maxPitch - minPitch) * p;
}

}  // namespace kc::audio
