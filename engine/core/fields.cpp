/*
 * Reads and writes rotations, colours and references to scene objects as JSON. loadFloats is the
 * shared reader of number lists and checks length, type and finiteness before a caller builds its
 * value. References load in two steps: the text is checked at once, but the object is looked up in
 * an action deferred on the LoadContext. Code after a failed check relies on fail not returning.
 */
#include "engine/core/fields.h"

#include <cstdio>

#include "engine/core/component.h"

namespace eng {

void loadFloats(const Json& j, float* out, int minCount, int maxCount, LoadContext& c,
                const std::string& p, const char* expected) {
    if (!j.is_array() || int(j.size()) < minCount || int(j.size()) > maxCount) c.fail(p, expected);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) c.fail(p + "/" + std::to_string(i), "a number");
        out[i] = j[i].get<float>();
        // Tested after the conversion, since a finite JSON number such as 1e39 is too large for a
        // float.
        if (!std::isfinite(out[i])) c.fail(p + "/" + std::to_string(i), "a finite number");
    }
}

void FieldTraits<Quat>::load(const Json& j, Quat& v, LoadContext& c, const std::string& p) {
    if (j.is_number()) {
        v = Quat::turnDegrees(j.get<float>());
        return;
    }
    if (j.is_array() && j.size() == 4) {
        float f[4];
        loadFloats(j, f, 4, 4, c, p, "[x, y, z, w]");
        // Rescaled to unit length, so components rounded in the data still give a rotation.
        v = Quat{f[0], f[1], f[2], f[3]}.normalized();
        return;
    }
    float e[3] = {0, 0, 0};
    loadFloats(j, e, 3, 3, c, p,
               "degrees about z, Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    v = Quat::eulerDegrees({e[0], e[1], e[2]});
}

Json FieldTraits<Quat>::save(const Quat& v) {
    // With x and y near zero the rotation is a turn about z alone and is written as one number,
    // which load reads back through turnDegrees.
    if (std::fabs(v.x) < 1e-6f && std::fabs(v.y) < 1e-6f) return v.turnDegrees();
    return Json::array({v.x, v.y, v.z, v.w});
}

void FieldTraits<Color>::load(const Json& j, Color& v, LoadContext& c, const std::string& p) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Alpha keeps 255 in the short form: "#ff8000" gives 255, 128, 0 and 255, which the
        // division turns into about 1, 0.502, 0 and 1.
        unsigned r, g, b, a = 255;
        bool ok = false;
        if (s.size() == 7 && s[0] == '#')
            ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3;
        else if (s.size() == 9 && s[0] == '#')
            ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
        if (!ok) c.fail(p, "a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] in 0..1");
        v = {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
        return;
    }
    float f[4] = {1, 1, 1, 1};
    loadFloats(j, f, 3, 4, c, p, "a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] in 0..1");
    v = {f[0], f[1], f[2], f[3]};
}

Json FieldTraits<Color>::save(const Color& v) {
    return Json::array({v.r, v.g, v.b, v.a});
}

void loadObjectRef(const Json& j, LoadContext& c, const std::string& p,
                   std::function<bool(GameObject*)> assign, const char* expected) {
    if (j.is_null()) {
        assign(nullptr);
        return;
    }
    if (!j.is_string()) c.fail(p, std::string(expected) + " (a string) or null");
    if (!c.allowsObjects()) c.fail(p, "no scene object reference inside an asset");
    std::string text = j.get<std::string>();
    LoadContext* ctx = &c;
    std::string exp = expected;
    // This runs later, so the strings are captured as copies. The context is held by pointer and
    // must outlive the action, as must whatever assign writes to.
    c.defer([ctx, text, p, assign, exp] {
        GameObject* o = ctx->resolveObject(text, p);
        if (!assign(o)) ctx->fail(p, exp + "; \"" + text + "\" has no such component");
    });
}

Json saveObjectRef(const Object* target) {
    if (!target) return nullptr;
    if (auto* g = dynamic_cast<const GameObject*>(target)) return g->path();
    if (auto* comp = dynamic_cast<const Component*>(target))
        return comp->gameObject().path() + ":" + comp->typeName();
    return "(object)";
}

}  // namespace eng
