/*
 * Works out what a keyframed clip yields at a given time, and builds clips from JSON or from code.
 * Loading a curve splits its path, resolves the property and turns its keys into floats: bools
 * become 0 or 1, texts become indices into the curve's own list. Sampling leans on what loading
 * ensures, above all keys in time order. The search position lives in a hint that the caller
 * passes in, so a clip can be sampled from several places without being changed.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/error.h"

namespace eng {

void AnimationClip::describe(Fields<AnimationClip>& f) {
    KC_FIELDS(f, length, curves, events);
}

float AnimationClip::duration() const {
    // An explicit length wins even if keys or events lie beyond it, and 0 counts as explicit; a
    // negative one means the end is derived.
    if (length >= 0) return length;
    float end = 0;
    for (auto& c : curves)
        if (!c.keys.empty()) end = std::max(end, c.keys.back().time);
    for (auto& e : events) end = std::max(end, e.time);
    return end;
}

// Looks through the registered component types, not the components of an object, so a true result
// does not mean that the animated object can answer the event.
bool isRegisteredMethod(const std::string& method) {
    for (const TypeInfo* t : TypeRegistry::get().all(TypeKind::Component))
        if (t->methods.count(method)) return true;
    return false;
}

// --- sampling ---------------------------------------------------------------------------------

int AnimationCurve::keyBefore(float t, int& hint) const {
    // Needs at least one key, since the clamp has no valid range otherwise; sample() and textAt()
    // return early on an empty curve. Clamping also makes a hint left over from a longer curve
    // harmless.
    int n = int(keys.size());
    int h = std::clamp(hint, 0, n - 1);
    // Playback mostly moves forward by less than a key: try where we were, then the next.
    if (keys[h].time <= t && (h + 1 == n || t < keys[h + 1].time)) return h;
    if (h + 1 < n && keys[h + 1].time <= t && (h + 2 == n || t < keys[h + 2].time)) {
        hint = h + 1;
        return hint;
    }
    // After a jump or a step backwards, finds the first key later than t and takes the one before
    // it. Of keys sharing a time the last wins: with keys at 0, 1, 1, 2 and t = 1 the result is
    // index 2.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float x, const Keyframe& k) { return x < k.time; });
    hint = std::max(0, int(it - keys.begin()) - 1);
    return hint;
}

float AnimationCurve::sample(float t, int& hint) const {
    if (keys.empty()) return 0;
    // These two tests hold the end values and also guarantee that t lies strictly inside the keys
    // below, so keys[i + 1] exists.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    int i = keyBefore(t, hint);
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    // The time test keeps the division by dt below from seeing zero.
    if (interpolation == Interpolation::Step || b.time <= a.time) return a.value;
    float dt = b.time - a.time;
    float u = (t - a.time) / dt;
    if (interpolation == Interpolation::Linear) return a.value + (b.value - a.value) * u;
    // Hermite with Catmull-Rom slopes, flattened at turning points and at the ends, so the
    // motion eases through keys without overshooting them.
    auto slope = [&](int k) -> float {
        // The first and last key have a neighbour on one side only, so their slope is flat.
        if (k <= 0 || k >= int(keys.size()) - 1) return 0;
        const Keyframe& p = keys[k - 1];
        const Keyframe& q = keys[k + 1];
        float dl = keys[k].value - p.value, dr = q.value - keys[k].value;
        // The steps before and after the key differ in sign, or one is zero: values 0, 5, 3 give 5
        // and -2, a peak, hence flat.
        if (dl * dr <= 0 || q.time <= p.time) return 0;
        return (q.value - p.value) / (q.time - p.time);
    };
    // Slopes are per second while u runs from 0 to 1 over the segment, so they are scaled by its
    // length. With keys (0, 0), (1, 10), (2, 20) and t = 0.5, m0 is 0, m1 is 10 and the result is
    // 3.75, where Linear would give 5.
    float m0 = slope(i) * dt, m1 = slope(i + 1) * dt;
    float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * b.value +
           (u3 - u2) * m1;
}

const std::string& AnimationCurve::textAt(float t, int& hint) const {
    // Returned by reference, so it has to outlive the call.
    static const std::string none;
    if (keys.empty() || texts.empty()) return none;
    int i = t <= keys.front().time  ? 0
            : t >= keys.back().time ? int(keys.size()) - 1
                                    : keyBefore(t, hint);
    // The key's value is an index stored as a float; the clamp keeps a value set outside the
    // loader within the list.
    int index = std::clamp(int(keys[i].value), 0, int(texts.size()) - 1);
    return texts[index];
}

// --- building in code ---------------------------------------------------------------------------

void AnimationClip::addCurve(const std::string& path, Interpolation interpolation,
                             std::vector<Keyframe> keys) {
    // Writes the arguments as the JSON a clip file would hold and runs the loader on it, so the
    // curve checks exist in one place.
    Json j = {{"path", path}, {"interpolation", FieldTraits<Interpolation>::save(interpolation)}};
    Json list = Json::array();
    for (auto& k : keys) list.push_back(Json::array({k.time, k.value}));
    j["keys"] = list;
    LoadContext ctx(name.empty() ? std::string("(clip)") : name, nullptr);
    AnimationCurve c;
    try {
        // The error path carries the index the curve is about to get. The curve is appended after
        // a successful load, so a rejected one leaves the clip unchanged.
        FieldTraits<AnimationCurve>::load(j, c, ctx, "/curves/" + std::to_string(curves.size()));
    } catch (const DataError& e) {
        throw Error("AnimationClip.addCurve: " + std::string(e.what()));
    }
    curves.push_back(std::move(c));
}

void AnimationClip::addEvent(float time, const std::string& method) {
    if (!isRegisteredMethod(method))
        throw Error("AnimationClip.addEvent: no component type registers a method '" + method +
                    "'");
    events.push_back({time, method});
}

// --- data ----------------------------------------------------------------------------------------

void FieldTraits<AnimationCurve>::load(const Json& j, AnimationCurve& v, LoadContext& c,
                                       const std::string& p) {
    // The checks rely on fail() not returning: further down, *match and j["keys"] are used without
    // another test.
    if (!j.is_object())
        c.fail(p, "a curve { \"path\": \"Child:property\", \"keys\": [[t, v], ...] }");
    for (auto& [k, _] : j.items())
        if (k != "path" && k != "interpolation" && k != "keys")
            c.fail(p + "/" + k, "a curve key (path, interpolation, keys)");
    if (!j.contains("path") || !j["path"].is_string())
        c.fail(p + "/path", "a property path \"Child/Path:property\" (a string)");
    // Starts from an empty curve, so loading into a used one does not append to its old keys and
    // texts.
    v = AnimationCurve{};
    v.path = j["path"].get<std::string>();
    // The last colon separates object from property: "Body:SpriteRenderer.sprite" gives "Body" and
    // "SpriteRenderer.sprite". Without a colon the whole path is the property and objectPath stays
    // empty.
    size_t colon = v.path.rfind(':');
    std::string prop = colon == std::string::npos ? v.path : v.path.substr(colon + 1);
    v.objectPath = colon == std::string::npos ? "" : v.path.substr(0, colon);
    auto match = findAnimatableProperty(prop);
    if (!match)
        c.fail(p + "/path",
               "an animatable property (" + animatablePropertyNames() + "), not \"" + prop + "\"");
    v.property = *match;
    PropertyKind kind = match->property->kind;
    if (j.contains("interpolation"))
        FieldTraits<Interpolation>::load(j["interpolation"], v.interpolation, c,
                                         p + "/interpolation");
    // Overrides whatever the data asked for, because a value halfway between two text indices or
    // between false and true has no meaning.
    if (kind != PropertyKind::Float) v.interpolation = Interpolation::Step;

    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        c.fail(p + "/keys", "a list of at least one key [time, value]");
    const Json& keys = j["keys"];
    const char* valueKind = kind == PropertyKind::Float  ? "a number"
                            : kind == PropertyKind::Bool ? "true or false"
                                                         : "a text";
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string kp = p + "/keys/" + std::to_string(i);
        const Json& k = keys[i];
        if (!k.is_array() || k.size() != 2)
            c.fail(kp, std::string("a key [time, ") + valueKind + "]");
        Keyframe key;
        FieldTraits<float>::load(k[0], key.time, c, kp + "/0");
        if (key.time < 0) c.fail(kp + "/0", "a time of 0 seconds or more");
        // Equal times are accepted and make the value jump at that moment.
        if (!v.keys.empty() && key.time < v.keys.back().time)
            c.fail(kp + "/0", "a time not before the previous key's (" +
                                  std::to_string(v.keys.back().time) + ")");
        const Json& val = k[1];
        if (kind == PropertyKind::Float) {
            FieldTraits<float>::load(val, key.value, c, kp + "/1");
        } else if (kind == PropertyKind::Bool) {
            bool b = false;
            FieldTraits<bool>::load(val, b, c, kp + "/1");
            key.value = b ? 1.0f : 0.0f;
        } else {
            if (!val.is_string()) c.fail(kp + "/1", valueKind);
            // Taken before the push, so it is the index of the text added next: the third text
            // gets 2. Repeated texts are stored again, one per key.
            key.value = float(v.texts.size());
            v.texts.push_back(val.get<std::string>());
        }
        v.keys.push_back(key);
    }
}

Json FieldTraits<AnimationCurve>::save(const AnimationCurve& v) {
    Json keys = Json::array();
    for (auto& k : v.keys) {
        // A curve whose property was never resolved has no kind to ask, so its values are written
        // as plain numbers.
        bool text = v.property.property && v.property.property->kind == PropertyKind::Text;
        Json value = text ? Json(v.texts[size_t(k.value)]) : Json(k.value);
        keys.push_back(Json::array({k.time, value}));
    }
    // objectPath and property are left out because load() derives them from path.
    return {{"path", v.path},
            {"interpolation", FieldTraits<Interpolation>::save(v.interpolation)},
            {"keys", keys}};
}

void FieldTraits<AnimationEvent>::load(const Json& j, AnimationEvent& v, LoadContext& c,
                                       const std::string& p) {
    if (!j.is_object()) c.fail(p, "an event { \"time\": seconds, \"method\": \"Name\" }");
    for (auto& [k, _] : j.items())
        if (k != "time" && k != "method") c.fail(p + "/" + k, "an event key (time, method)");
    // Both keys are required; an event has no default time or method.
    if (!j.contains("time")) c.fail(p + "/time", "the event's time in seconds");
    FieldTraits<float>::load(j["time"], v.time, c, p + "/time");
    if (v.time < 0) c.fail(p + "/time", "a time of 0 seconds or more");
    if (!j.contains("method") || !j["method"].is_string())
        c.fail(p + "/method", "the name of the method to call (a string)");
    v.method = j["method"].get<std::string>();
    if (!isRegisteredMethod(v.method))
        c.fail(p + "/method", "a method a component registers by name, not \"" + v.method + "\"");
}

}  // namespace eng
