// AnimationClip: keyframed curves over time on properties of an object and its descendants,
// and events that call a named method on the animated object. Times are in seconds from the
// clip's start. Clips are assets: shared, read-only once loaded.
//
// Data ("anim/door_open.json", or inline where a field takes a clip):
//   { "length": 1.0,                      // optional: else the last key or event
//     "curves": [
//       { "path": "Leaf:position.x", "interpolation": "Smooth", "keys": [[0, 0], [0.5, 1.2]] },
//       { "path": "active", "keys": [[0, true], [0.8, false]] },
//       { "path": "Body:SpriteRenderer.sprite", "keys": [[0, "peel_1"], [0.2, "peel_2"]] } ],
//     "events": [ { "time": 0.6, "method": "Release" } ] }
// A path is "Child/Path:property", or just the property for the animated object itself.
// Interpolation: "Step", "Linear" (default) or "Smooth" (eased through each key, flat at
// turning points and at the ends). Bool and text curves always step.
//
// Loading checks what can be known from the asset alone: properties must be registered
// (animatable.h), keys in time order with values of the property's kind, event methods
// registered by some component type. A bad clip is a DataError (file, path, expectation).
#pragma once

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animatable.h"
#include "engine/core/asset.h"
#include "engine/core/fields.h"

namespace eng {

enum class Interpolation { Step = 0, Linear = 1, Smooth = 2 };

struct Keyframe {
    float time = 0;   ///< seconds
    float value = 0;  ///< bools as 0 or 1; text curves: the index into `texts`
    bool operator==(const Keyframe&) const = default;
};

struct AnimationCurve {
    std::string path;        ///< as written: "Child/Path:property"
    std::string objectPath;  ///< "Child/Path", empty for the animated object
    PropertyMatch property;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;
    std::vector<std::string> texts;

    /// Value at `t` seconds (held before the first and after the last key). `hint` speeds up
    /// playback moving forward; any int starting at 0 will do.
    float sample(float t, int& hint) const;
    /// The text in effect at `t` (text curves).
    const std::string& textAt(float t, int& hint) const;
    bool operator==(const AnimationCurve& o) const {
        return path == o.path && interpolation == o.interpolation && keys == o.keys &&
               texts == o.texts;
    }

private:
    int keyBefore(float t, int& hint) const;
};

struct AnimationEvent {
    float time = 0;
    std::string method;
    bool operator==(const AnimationEvent&) const = default;
};

class AnimationClip : public Asset {
    KC_ASSET(AnimationClip)
public:
    /// Seconds; negative: from the last key or event.
    float length = -1;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;

    static void describe(Fields<AnimationClip>& f);

    /// The clip's length in seconds (0 for an empty clip).
    float duration() const;

    /// Building in code (tools, tests): the same checks as loading, raised as eng::Error.
    void addCurve(const std::string& path, Interpolation interpolation, std::vector<Keyframe> keys);
    void addEvent(float time, const std::string& method);

    /// Calls fn(event) for each event whose time lies in the stretch of play from `from` to
    /// `to` seconds: (from, to], or [from, to] when `includeFrom` (a state just entered).
    /// A looping clip repeats its events every duration().
    template <class F>
    void forEachEvent(double from, double to, bool includeFrom, bool loop, F&& fn) const;

    /// True the first time it is asked about `key`: warnings about this clip go out once.
    bool firstWarning(const std::string& key) const { return warned_.insert(key).second; }

private:
    mutable std::set<std::string> warned_;
};

template <class F>
void AnimationClip::forEachEvent(double from, double to, bool includeFrom, bool loop,
                                 F&& fn) const {
    if (events.empty() || to < from) return;
    double len = duration();
    for (const AnimationEvent& e : events) {
        if (!loop || len <= 0) {
            if ((e.time > from || (includeFrom && e.time == from)) && e.time <= to) fn(e);
            continue;
        }
        // Each pass: e.time + k·len for whole k (at most a few per frame).
        double k = std::floor((from - e.time) / len);
        for (int guard = 0; guard < 64; ++guard, k += 1) {
            double at = e.time + k * len;
            if (at > to) break;
            if (at > from || (includeFrom && at == from)) fn(e);
        }
    }
}

/// The values of a curve in data: "keys": [[t, v], ...] and the rest, checked as above.
template <>
struct FieldTraits<AnimationCurve> {
    static void load(const Json& j, AnimationCurve& v, LoadContext& c, const std::string& p);
    static Json save(const AnimationCurve& v);
};

template <>
struct FieldTraits<AnimationEvent> {
    static void load(const Json& j, AnimationEvent& v, LoadContext& c, const std::string& p);
    static Json save(const AnimationEvent& v) { return {{"time", v.time}, {"method", v.method}}; }
};

/// Whether some component type registered `method` (Fields::method).
bool isRegisteredMethod(const std::string& method);

}  // namespace eng

KC_ENUM(eng::Interpolation, {"Step", 0}, {"Linear", 1}, {"Smooth", 2})
