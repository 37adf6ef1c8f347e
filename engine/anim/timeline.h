// TimelineAsset: a fixed sequence of animation clips on tracks, played by a PlayableDirector
// (playable_director.h). Each track drives one Animator's object, bound by the director.
//
// Data ("timelines/good_job.json", or inline in a director's "playableAsset"):
//   { "duration": 2.5,                          // optional: else the end of the last clip
//     "tracks": [ { "name": "Hands",
//                   "clips": [ {"clip": "anim/hands_in.json", "start": 0},
//                              {"clip": "anim/hands_clap.json", "start": 1, "duration": 1.5,
//                               "speed": 1, "clipIn": 0} ] } ] }
// Times are seconds. A clip plays from `clipIn` seconds into its animation at `speed`, for
// `duration` seconds of the timeline (default: the rest of the animation), and holds its
// last pose after that; clips later on a track write over earlier ones. Clips are listed in
// order of start.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/asset.h"
#include "engine/core/fields.h"

namespace eng {

struct TimelineClip {
    AssetRef<AnimationClip> clip;
    double start = 0;
    double duration = -1;  ///< negative: the rest of the clip at `speed`
    float speed = 1;
    double clipIn = 0;
    static void describe(Fields<TimelineClip>& f) {
        KC_FIELDS(f, clip, start, duration, speed, clipIn);
    }
    /// Seconds of the timeline this clip covers.
    double length() const;
    double end() const { return start + length(); }
    /// Where in the animation the clip is at `t` seconds of the timeline (held at its end).
    double localTime(double t) const;
};

struct TimelineTrack {
    std::string name;
    std::vector<TimelineClip> clips;  ///< in order of start
    static void describe(Fields<TimelineTrack>& f) { KC_FIELDS(f, name, clips); }
};

class TimelineAsset : public Asset {
    KC_ASSET(TimelineAsset)
public:
    double duration = -1;  ///< seconds; negative: the end of the last clip
    std::vector<TimelineTrack> tracks;
    static void describe(Fields<TimelineAsset>& f);
    double length() const;
};

}  // namespace eng
