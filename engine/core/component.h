// Components: the game's code, attached to scene objects and called by the frame.
//
// Callbacks, in the order an object sees them:
//   awake()       once, when the object is first active in a scene
//   onEnable()    each time the component becomes enabled and its object active
//   start()       once, before the first update (also for objects made during a frame)
//   fixedUpdate() each physics step;  update() each frame;  lateUpdate() after all updates
//   onContact()   after a physics step, for contacts of colliders on this object
//   onDisable()   when disabled, deactivated or destroyed while enabled
//   onDestroy()   when destroyed (only if awake ran)
// An exception thrown out of a callback is logged with the component and its object, and
// the frame goes on.
//
// Writing one:
//   class Spinner : public eng::Component {
//       KC_COMPONENT(Spinner)                // or KC_COMPONENT_ORDER(Spinner, -5): update order
//   public:
//       float degreesPerSecond = 90;
//       static void describe(eng::Fields<Spinner>& f) { KC_FIELDS(f, degreesPerSecond); }
//       void update() override;
//   };
// and its library's register function adds it: eng::registerComponents<Spinner>(registry).
#pragma once

#include <string>
#include <type_traits>

#include "engine/core/contact.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/core/type_info.h"

namespace eng {

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }
    const std::string& name() const { return gameObject_->name(); }

    bool enabled() const { return enabled_; }
    /// Enables or disables; onEnable / onDisable run at once if the object is active.
    void setEnabled(bool e);
    bool isActiveAndEnabled() const {
        return enabled_ && gameObject_->activeInHierarchy() && awoken_;
    }

    virtual const TypeInfo& typeInfo() const = 0;
    const std::string& typeName() const { return typeInfo().name; }
    /// "Type on 'path/of/object'", for messages.
    std::string describeSelf() const;

    /// Calls a method registered by name in the type's description; false if none.
    bool callMethod(std::string_view method);

    /// Starts a timed sequence owned by this component; it runs at once until its first
    /// wait. It stops when the component is destroyed or its object deactivated.
    SequenceHandle startSequence(Sequence seq);
    void stopSequence(SequenceHandle h);
    void stopAllSequences();

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onContact(const Contact& contact) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    /// The application was paused (sent to the background) or resumed.
    virtual void onApplicationPause(bool paused) {}
    /// The application lost or gained the input focus.
    virtual void onApplicationFocus(bool focused) {}

protected:
    Component() = default;

private:
    friend class Engine;
    friend class GameObject;
    friend class SceneLoader;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not
    bool inStartQueue_ = false;
};

template <class T>
TypeInfo& componentTypeInfo();

template <class T>
T* GameObject::addComponent() {
    return static_cast<T*>(addComponent(componentTypeInfo<T>()));
}

/// Makes component types known by name to scene data (a library's register function).
template <class... T>
void registerComponents(TypeRegistry& registry) {
    (registry.add(&componentTypeInfo<T>()), ...);
}

}  // namespace eng

/// Declares the type hooks of a component class (first line of its body), with the
/// execution order of its updates (lower first; 0 by default).
#define KC_COMPONENT(T) KC_COMPONENT_ORDER(T, 0)
#define KC_COMPONENT_ORDER(T, order)                   \
public:                                                \
    static const char* staticTypeName() {              \
        return #T;                                     \
    }                                                  \
    static constexpr int kcExecutionOrder = order;     \
    const ::eng::TypeInfo& typeInfo() const override { \
        return ::eng::componentTypeInfo<T>();          \
    }                                                  \
                                                       \
private:

namespace eng {

template <class T>
TypeInfo& componentTypeInfo() {
    static TypeInfo info = [] {
        TypeInfo i;
        i.name = T::staticTypeName();
        i.kind = TypeKind::Component;
        i.executionOrder = T::kcExecutionOrder;
        i.create = []() -> void* { return static_cast<Component*>(new T()); };
        i.destroy = [](void* p) { delete static_cast<Component*>(p); };
        i.hasUpdate = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
        i.hasFixedUpdate = !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
        i.hasLateUpdate = !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
        describeInto<T>(i);
        return i;
    }();
    return info;
}

template <class T>
bool FieldTraits<Ref<T>>::assign(Ref<T>& v, GameObject* o) {
    if constexpr (std::is_same_v<T, GameObject>) {
        v = o;
        return true;
    } else {
        T* c = o ? o->getComponent<T>() : nullptr;
        v = c;
        return c != nullptr || o == nullptr;
    }
}

}  // namespace eng
