// The properties animation clips may drive, by name. registerAnimTypes adds the object's own
// and its transform's; each component library adds its own from its register function, for
// example the sprite renderer's (in registerRenderTypes):
//
//   eng::registerAnimatableFloat<SpriteRenderer>("SpriteRenderer.color.a",
//       [](const SpriteRenderer& s) { return s.color.a; },
//       [](SpriteRenderer& s, float v) { s.color.a = v; });
//   eng::registerAnimatableText<SpriteRenderer>("SpriteRenderer.sprite",
//       [](SpriteRenderer& s, const std::string& v) { s.sprite.name = v; });
//   eng::registerAnimatableFloatParameter<SpriteRenderer>("SpriteRenderer.material",
//       [](const SpriteRenderer& s, const std::string& p) { return s.getFloat(p); },
//       [](SpriteRenderer& s, const std::string& p, float v) { s.setFloat(p, v); });
//
// Built in: "active" (the object's own flag), "position.x|y|z" and "scale.x|y|z" (local),
// "rotation.z" (local turn in degrees), and "<Component>.enabled" for every component type.
// A parametrised property takes what follows its name as a parameter:
// "SpriteRenderer.material._Min" drives the material value "_Min".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

class Component;
class GameObject;

enum class PropertyKind { Float, Bool, Text };

/// How to read and write one property. `target` is the GameObject* for properties of the
/// object itself (empty `component`), else the Component* of the named type.
struct AnimatableProperty {
    std::string name;
    PropertyKind kind = PropertyKind::Float;
    std::string component;
    bool parametrised = false;
    /// Float and Bool properties (a bool reads as 0 or 1 and is set by value >= 0.5).
    std::function<float(void* target, const std::string& parameter)> get;
    std::function<void(void* target, const std::string& parameter, float value)> set;
    /// Text properties (sprite names).
    std::function<void(void* target, const std::string& parameter, const std::string& value)>
        setText;
};

/// Adds or replaces a property (so registering twice is harmless).
void registerAnimatableProperty(AnimatableProperty p);
/// The object's own properties and its transform's (local values, as clips store them).
void registerObjectAnimatables();

struct PropertyMatch {
    const AnimatableProperty* property = nullptr;  // lives as long as the program
    std::string parameter;
};
/// The property a name in a clip refers to, or nothing.
std::optional<PropertyMatch> findAnimatableProperty(std::string_view name);
/// The names registered, for messages ("active, position.x, ...").
std::string animatablePropertyNames();
/// What `p` acts on for `obj`: the object itself or its first component of the type.
void* animatableTarget(const AnimatableProperty& p, GameObject& obj);

namespace detail {
template <class C>
C& animTarget(void* t) {
    if constexpr (std::is_same_v<C, GameObject>)
        return *static_cast<GameObject*>(t);
    else
        return *static_cast<C*>(static_cast<Component*>(t));
}
template <class C>
std::string animComponent() {
    if constexpr (std::is_same_v<C, GameObject>)
        return {};
    else
        return C::staticTypeName();
}
}  // namespace detail

/// Typed helpers; C is a component type, or GameObject for the object itself.
template <class C>
void registerAnimatableFloat(std::string name, float (*get)(const C&), void (*set)(C&, float)) {
    AnimatableProperty p;
    p.name = std::move(name);
    p.component = detail::animComponent<C>();
    p.get = [get](void* t, const std::string&) { return get(detail::animTarget<C>(t)); };
    p.set = [set](void* t, const std::string&, float v) { set(detail::animTarget<C>(t), v); };
    registerAnimatableProperty(std::move(p));
}

template <class C>
void registerAnimatableBool(std::string name, bool (*get)(const C&), void (*set)(C&, bool)) {
    AnimatableProperty p;
    p.name = std::move(name);
    p.kind = PropertyKind::Bool;
    p.component = detail::animComponent<C>();
    p.get = [get](void* t, const std::string&) {
        return get(detail::animTarget<C>(t)) ? 1.0f : 0.0f;
    };
    p.set = [set](void* t, const std::string&, float v) {
        set(detail::animTarget<C>(t), v >= 0.5f);
    };
    registerAnimatableProperty(std::move(p));
}

template <class C>
void registerAnimatableText(std::string name, void (*set)(C&, const std::string&)) {
    AnimatableProperty p;
    p.name = std::move(name);
    p.kind = PropertyKind::Text;
    p.component = detail::animComponent<C>();
    p.setText = [set](void* t, const std::string&, const std::string& v) {
        set(detail::animTarget<C>(t), v);
    };
    registerAnimatableProperty(std::move(p));
}

template <class C>
void registerAnimatableFloatParameter(std::string name, float (*get)(const C&, const std::string&),
                                      void (*set)(C&, const std::string&, float)) {
    AnimatableProperty p;
    p.name = std::move(name);
    p.component = detail::animComponent<C>();
    p.parametrised = true;
    p.get = [get](void* t, const std::string& q) { return get(detail::animTarget<C>(t), q); };
    p.set = [set](void* t, const std::string& q, float v) { set(detail::animTarget<C>(t), q, v); };
    registerAnimatableProperty(std::move(p));
}

}  // namespace eng
