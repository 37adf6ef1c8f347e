/*
 * Keeps one program-wide table of the properties that clips can drive, keyed by name. Registration
 * fills it, and a lookup turns a clip's name into an entry plus an optional parameter. The caller
 * then asks for the target on a particular object and passes that pointer to the entry's
 * accessors. A lookup can also add to the table, because the enabled flag of a component type gets
 * its entry when it is first asked for.
 */
#include "engine/anim/animatable.h"

#include <map>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace eng {

namespace {

// Pointers handed out stay valid: entries are never removed, only replaced in place.
std::map<std::string, std::unique_ptr<AnimatableProperty>, std::less<>>& registry() {
    // Built on the first call, so registration does not depend on the order of static
    // initialisation. The transparent comparison lets a string_view be looked up without making a
    // string.
    static std::map<std::string, std::unique_ptr<AnimatableProperty>, std::less<>> r;
    return r;
}

Quat turnOnly(float degrees) {
    return Quat::turnDegrees(degrees);
}

}  // namespace

void registerObjectAnimatables() {
    registerAnimatableBool<GameObject>(
        "active", [](const GameObject& o) { return o.activeSelf(); },
        [](GameObject& o, bool v) { o.setActive(v); });
    using Get = float (*)(const GameObject&);
    using Set = void (*)(GameObject&, float);
    // Plain function pointers are enough here because the lambdas in the table capture nothing.
    struct Axis {
        const char* name;
        Get get;
        Set set;
    };
    const Axis axes[] = {
        {"position.x", [](const GameObject& o) { return o.transform().localPosition().x; },
         [](GameObject& o, float v) {
             // The setter takes a whole vector, so the other two axes are read back and kept. An
             // unchanged value is not written, which spares the transform a needless set.
             Vec3 p = o.transform().localPosition();
             if (p.x != v) o.transform().setLocalPosition({v, p.y, p.z});
         }},
        {"position.y", [](const GameObject& o) { return o.transform().localPosition().y; },
         [](GameObject& o, float v) {
             Vec3 p = o.transform().localPosition();
             if (p.y != v) o.transform().setLocalPosition({p.x, v, p.z});
         }},
        {"position.z", [](const GameObject& o) { return o.transform().localPosition().z; },
         [](GameObject& o, float v) {
             Vec3 p = o.transform().localPosition();
             if (p.z != v) o.transform().setLocalPosition({p.x, p.y, v});
         }},
        {"scale.x", [](const GameObject& o) { return o.transform().localScale().x; },
         [](GameObject& o, float v) {
             Vec3 s = o.transform().localScale();
             if (s.x != v) o.transform().setLocalScale({v, s.y, s.z});
         }},
        {"scale.y", [](const GameObject& o) { return o.transform().localScale().y; },
         [](GameObject& o, float v) {
             Vec3 s = o.transform().localScale();
             if (s.y != v) o.transform().setLocalScale({s.x, v, s.z});
         }},
        {"scale.z", [](const GameObject& o) { return o.transform().localScale().z; },
         [](GameObject& o, float v) {
             Vec3 s = o.transform().localScale();
             if (s.z != v) o.transform().setLocalScale({s.x, s.y, v});
         }},
        // 2D objects turn about the view axis only; a curve on it replaces the local turn.
        {"rotation.z",
         [](const GameObject& o) { return o.transform().localRotation().turnDegrees(); },
         [](GameObject& o, float v) { o.transform().setLocalRotation(turnOnly(v)); }},
    };
    for (const Axis& a : axes) registerAnimatableFloat<GameObject>(a.name, a.get, a.set);
}

void registerAnimatableProperty(AnimatableProperty p) {
    auto& r = registry();
    auto it = r.find(p.name);
    if (it != r.end())
        *it->second = std::move(p);
    else {
        // The key is copied first because the order in which arguments are evaluated is
        // unspecified: p could be moved from before its name was read.
        std::string key = p.name;
        r.emplace(std::move(key), std::make_unique<AnimatableProperty>(std::move(p)));
    }
}

std::optional<PropertyMatch> findAnimatableProperty(std::string_view name) {
    auto& r = registry();
    // A parametrised property named without its parameter does not match here, since its accessors
    // need one.
    if (auto it = r.find(name); it != r.end() && !it->second->parametrised)
        return PropertyMatch{it->second.get(), {}};
    // "Type.param.rest": the longest parametrised name that is a prefix, then a dot.
    for (size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0;
         dot = name.rfind('.', dot - 1)) {
        // For "SpriteRenderer.material._Min" the last dot gives the prefix
        // "SpriteRenderer.material" and the parameter "_Min". If that prefix is not a parametrised
        // entry, the next dot to the left is tried.
        auto it = r.find(name.substr(0, dot));
        // A name ending in a dot would give an empty parameter, so it is refused.
        if (it != r.end() && it->second->parametrised && dot + 1 < name.size())
            return PropertyMatch{it->second.get(), std::string(name.substr(dot + 1))};
        if (dot == 0) break;
    }
    // "<Component>.enabled" for any component type, made on first use.
    constexpr std::string_view suffix = ".enabled";
    if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
        std::string_view type = name.substr(0, name.size() - suffix.size());
        // The type must already be in the global type registry; a lookup made before that finds
        // nothing and adds nothing.
        const TypeInfo* info = TypeRegistry::get().find(type);
        if (info && info->kind == TypeKind::Component) {
            AnimatableProperty p;
            p.name = std::string(name);
            p.kind = PropertyKind::Bool;
            p.component = std::string(type);
            p.get = [](void* t, const std::string&) {
                return static_cast<Component*>(t)->enabled() ? 1.0f : 0.0f;
            };
            p.set = [](void* t, const std::string&, float v) {
                static_cast<Component*>(t)->setEnabled(v >= 0.5f);
            };
            registerAnimatableProperty(std::move(p));
            // The entry was just stored under this very name, so the find succeeds, and later
            // lookups take the exact match at the top.
            return PropertyMatch{r.find(name)->second.get(), {}};
        }
    }
    return std::nullopt;
}

std::string animatablePropertyNames() {
    std::string out;
    for (auto& [name, p] : registry())
        out += (out.empty() ? "" : ", ") + name + (p->parametrised ? ".<name>" : "");
    return out + ", <Component>.enabled";
}

void* animatableTarget(const AnimatableProperty& p, GameObject& obj) {
    if (p.component.empty()) return &obj;
    // The first component whose type name matches exactly wins. It is converted to Component*
    // before becoming void*, because the accessors cast back to that same type.
    for (auto& c : obj.components())
        if (c->typeName() == p.component) return static_cast<Component*>(c.get());
    // Null tells the caller that the object has no such component; the accessors dereference their
    // target, so it must not reach them.
    return nullptr;
}

}  // namespace eng
