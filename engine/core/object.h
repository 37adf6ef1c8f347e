// Scene objects: name, tag, layer, activation, ordered children, a transform and components.
//
// Ownership: a scene owns its root objects, an object owns its children and components.
// Objects are created by Engine::createObject or by copying a template, and go away at the
// end of the frame in which Engine::destroy was called. Hold them by Ref<GameObject>.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

class Component;
class GameObject;
class Scene;
struct TypeInfo;

/// Placement of an object relative to its parent. Positions in scene units; +z points away
/// from the camera; rotation as a unit quaternion.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    Quat rotation() const;
    /// World scale, ignoring rotation shear (exact for uniform and axis-aligned scales).
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    /// Turns about the view axis (z) by `degrees`, in world space.
    void turn(float degrees) { setRotation(Quat::turnDegrees(degrees) * rotation()); }
    /// World angle about the view axis in degrees.
    float turnDegrees() const { return rotation().turnDegrees(); }
    void setTurnDegrees(float degrees) { setRotation(Quat::turnDegrees(degrees)); }

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const { return localToWorld().inverseAffine(); }
    Vec3 transformPoint(Vec3 local) const { return localToWorld().transformPoint(local); }
    Vec3 inverseTransformPoint(Vec3 world) const { return worldToLocal().transformPoint(world); }
    Vec3 forward() const { return rotation().forward(); }
    Vec3 up() const { return rotation().up(); }
    Vec3 right() const { return rotation().right(); }

    GameObject& gameObject() const { return owner_; }
    GameObject* parent() const;
    /// Bumped on every change of this transform or an ancestor's: physics and renderers
    /// compare it to see whether an object was moved by game code.
    uint64_t version() const;

private:
    friend class GameObject;
    GameObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    uint64_t localVersion_ = 1;
};

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates this object; enable / disable callbacks run at once.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    /// Children in their order.
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const {
        return i < children_.size() ? children_[i].get() : nullptr;
    }
    /// The descendant at a path of names ("Arm/Hand"), or nullptr.
    GameObject* find(std::string_view path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    /// Moves under `parent` (nullptr: to the root of this object's scene). With
    /// `keepWorld`, the world placement is kept; otherwise the local values are.
    void setParent(GameObject* parent, bool keepWorld = true);
    Scene* scene() const { return scene_; }
    /// Path from the scene root, e.g. "Kitchen/Table/Cup".
    std::string path() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        getComponents(out);
        return out;
    }
    /// First T on this object or a descendant, depth first; inactive ones only if asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// Every T on this object and its descendants, in hierarchy order.
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        getComponents(out);
        for (auto& ch : children_) ch->getComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        getComponentsInChildren(out, includeInactive);
        return out;
    }
    /// First T on this object or an ancestor.
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    /// Adds a component; see Engine for the callbacks it gets. By name, the type must be
    /// registered; by C++ type it need not be.
    template <class T>
    T* addComponent();
    Component* addComponent(std::string_view typeName);
    Component* addComponent(const TypeInfo& type);

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class SceneLoader;

    void updateActiveInHierarchy();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true once placed in a scene and active up the chain
    Transform transform_{*this};
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
