/*
 * Works out how long clips and timelines last and maps timeline time to a clip's animation time.
 */
#include "engine/anim/timeline.h"

#include <algorithm>
#include <cmath>

namespace eng {

void TimelineAsset::describe(Fields<TimelineAsset>& f) {
    KC_FIELDS(f, duration, tracks);
}

double TimelineClip::length() const {
    if (duration >= 0) return duration;
    double animation = clip ? clip->duration() : 0;
    double s = std::fabs(speed) > 1e-6f ? std::fabs(speed) : 1.0;
    // With a 3 s animation, clipIn 1 and speed 2, this gives (3 - 1) / 2 = 1 s.
    return std::max(0.0, animation - clipIn) / s;
}

double TimelineClip::localTime(double t) const {
    double into = std::clamp(t - start, 0.0, length());
    return clipIn + into * speed;
}

double TimelineAsset::length() const {
    if (duration >= 0) return duration;
    double end = 0;
    for (auto& track : tracks)
        for (auto& c : track.clips) end = std::max(end, c.end());
    return end;
}

}  // namespace eng
