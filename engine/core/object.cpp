/*
 * Keeps a tree of named objects consistent: world placement is derived on demand by walking the
 * parent links, while activeInHierarchy_ is stored and pushed down the tree. The local transform
 * setters write values and bump a change counter; the world setters convert into the parent's
 * space and then go through them. Changes of activity are handed to the Engine when one exists,
 * since it refreshes the flags and runs the component callbacks; without one only the flags are
 * updated. Ownership moves between sibling lists, so parent_, scene_ and the owning list have to
 * change together.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace eng {

// --- Transform ------------------------------------------------------------------------

GameObject* Transform::parent() const {
    return owner_.parent();
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    ++localVersion_;
}
void Transform::setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    ++localVersion_;
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    ++localVersion_;
}

// Each counter only grows, so while the chain of ancestors stays the same, a change anywhere in it
// raises the sum. A fresh object under a fresh root gives 1 + 1 = 2; moving the root once makes it
// 3.
uint64_t Transform::version() const {
    uint64_t v = 0;
    for (const GameObject* o = &owner_; o; o = o->parent()) v += o->transform().localVersion_;
    return v;
}

Mat4 Transform::localToWorld() const {
    Mat4 m = Mat4::trs(localPosition_, localRotation_, localScale_);
    // Each ancestor's matrix goes on the left, so a point meets this object's own transform first
    // and the root's last.
    for (const GameObject* p = owner_.parent(); p; p = p->parent()) {
        const Transform& t = p->transform();
        m = Mat4::trs(t.localPosition_, t.localRotation_, t.localScale_) * m;
    }
    return m;
}

// The object's own rotation and scale play no part, because its local position is a point in the
// parent's space. Under a root at x = 10 with scale 2 and no rotation, local x = 1 gives 10 + 2 *
// 1 = 12.
Vec3 Transform::position() const {
    GameObject* p = owner_.parent();
    if (!p) return localPosition_;
    return p->transform().transformPoint(localPosition_);
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (const GameObject* p = owner_.parent(); p; p = p->parent())
        q = p->transform().localRotation_ * q;
    return q;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const GameObject* p = owner_.parent(); p; p = p->parent())
        s = scaleEach(s, p->transform().localScale_);
    return s;
}

void Transform::setPosition(Vec3 p) {
    GameObject* par = owner_.parent();
    setLocalPosition(par ? par->transform().inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) {
    GameObject* par = owner_.parent();
    // Solves parentWorld * local = q for local, hence the inverse on the left.
    setLocalRotation(par ? par->transform().rotation().inverse() * q : q);
}

// --- GameObject -----------------------------------------------------------------------

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

// Member destruction alone would run in reverse declaration order and take components_ before
// children_.
GameObject::~GameObject() {
    // Children and components go first, so their destructors still see a parent.
    children_.clear();
    components_.clear();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    bool parentActive =
        parent_ ? parent_->activeInHierarchy_ : (scene_ != nullptr && scene_->isLoaded());
    bool now = active && parentActive;
    // Under an inactive parent only activeSelf_ changes and no callbacks run; the stored value
    // counts once the parent becomes active.
    if (now == activeInHierarchy_) return;
    if (!Engine::exists()) {
        updateActiveInHierarchy();
        return;
    }
    if (now)
        Engine::current().activateHierarchy(*this);
    else
        Engine::current().deactivateHierarchy(*this);
}

// Works top down, as each child reads the flag its parent has just stored. Runs no callbacks.
void GameObject::updateActiveInHierarchy() {
    bool parentActive =
        parent_ ? parent_->activeInHierarchy_ : (scene_ != nullptr && scene_->isLoaded());
    activeInHierarchy_ = activeSelf_ && parentActive;
    for (auto& c : children_) c->updateActiveInHierarchy();
}

// Follows only the first child of a matching name, with no return to a later namesake. An empty
// path gives this object itself.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_ ? scene_->roots_ : children_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    return 0;
}

void GameObject::setSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [this](auto& p) { return p.get() == this; });
    if (it == list->end()) return;
    auto self = std::move(*it);
    list->erase(it);
    // Clamped after the removal, so the index counts the other siblings: in a list of three, 5
    // becomes 2, the last place.
    index = std::clamp(index, 0, int(list->size()));
    list->insert(list->begin() + index, std::move(self));
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) throw Error("setParent: an object cannot be parented under itself");
    // Read before parent_ changes, since these walk the parent chain.
    Vec3 wp = transform_.position();
    Quat wr = transform_.rotation();
    Vec3 ws = transform_.lossyScale();

    // Take ownership out of the old place.
    std::unique_ptr<GameObject> self;
    auto* from = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    if (from) {
        auto it =
            std::find_if(from->begin(), from->end(), [this](auto& p) { return p.get() == this; });
        if (it != from->end()) {
            self = std::move(*it);
            from->erase(it);
        }
    }
    if (!self)
        throw Error("setParent: object '" + name_ + "' is not placed in a scene or under a parent");
    Scene* newScene = parent ? parent->scene_ : scene_;
    parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(self));
    else if (newScene)
        newScene->roots_.push_back(std::move(self));
    if (newScene != scene_) {
        std::function<void(GameObject&)> setScene = [&](GameObject& o) {
            o.scene_ = newScene;
            for (auto& c : o.children_) setScene(*c);
        };
        setScene(*this);
    }
    if (keepWorld) {
        transform_.setPosition(wp);
        transform_.setRotation(wr);
        Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent scale of 2 becomes local 3; a zero parent axis keeps the
        // world value instead of dividing.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        transform_.setLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    } else {
        // The local values stay, but the world placement can differ under the new parent, so the
        // counter has to move.
        ++transform_.localVersion_;
    }
    bool was = activeInHierarchy_;
    bool parentActive =
        parent ? parent->activeInHierarchy_ : (scene_ != nullptr && scene_->isLoaded());
    bool now = activeSelf_ && parentActive;
    if (Engine::exists() && was != now) {
        if (now)
            Engine::current().activateHierarchy(*this);
        else
            Engine::current().deactivateHierarchy(*this);
    } else if (!Engine::exists()) {
        updateActiveInHierarchy();
    }
    if (Engine::exists())
        for (auto* s : Engine::current().systems()) s->transformChanged(*this);
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

Component* GameObject::addComponent(std::string_view typeName) {
    const TypeInfo* info = TypeRegistry::get().find(typeName);
    if (!info || info->kind != TypeKind::Component)
        throw Error("addComponent: unknown component type '" + std::string(typeName) + "'");
    return addComponent(*info);
}

Component* GameObject::addComponent(const TypeInfo& info) {
    auto* c = static_cast<Component*>(info.create());
    info.bindNames(c);
    // Owner and list entry are set before componentAdded, which runs awake at once on an active
    // object.
    c->gameObject_ = this;
    components_.emplace_back(c);
    if (Engine::exists()) Engine::current().componentAdded(*c);
    return c;
}

GameObject* Scene::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        // A miss goes on to the next root of the same name, unlike in GameObject::find.
        if (auto* f = r->find(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

}  // namespace eng
