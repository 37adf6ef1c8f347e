// Object lifecycle: creation and copies, attaching to a scene, activation and the enable /
// disable callbacks, deferred destruction.
#include <algorithm>
#include <functional>

#include "engine/core/engine_internal.h"
#include "engine/core/scene_loader.h"

namespace eng {

namespace {
// As references: callbacks on the way may destroy objects of the subtree.
void collectSubtree(GameObject& root, std::vector<Ref<GameObject>>& out) {
    // A parent is listed before its children, so callbacks run from the top of the subtree down.
    out.push_back(&root);
    for (auto& c : root.children()) collectSubtree(*c, out);
}
}  // namespace

// --- enabled components -------------------------------------------------------------------

void Engine::markEnabled(Component& c, bool on) {
    c.enabledCalled_ = on;
    // Lists are keyed by the address of the component's own TypeInfo and keep the order of
    // enabling.
    auto& list = enabled_[&c.typeInfo()];
    if (on)
        list.push_back(&c);
    else if (auto it = std::find(list.begin(), list.end(), &c); it != list.end())
        list.erase(it);
}

// The reference is to the live list, which changes as components are enabled or disabled, so a
// caller that runs callbacks while iterating has to allow for that. A type with no entry yields a
// shared empty list.
const std::vector<Component*>& Engine::enabledComponents(const TypeInfo& type) const {
    static const std::vector<Component*> none;
    auto it = enabled_.find(&type);
    return it == enabled_.end() ? none : it->second;
}

void Engine::enableNow(Component& c) {
    // Marked before the callback, so an onEnable that disables its own component finds
    // enabledCalled_ set and gets its onDisable.
    markEnabled(c, true);
    guarded(c, "onEnable", [&c] { c.onEnable(); });
    // The flag prevents a second entry when a component is switched off and on again while still
    // queued.
    if (!c.started_ && !c.inStartQueue_) {
        c.inStartQueue_ = true;
        startQueue_.push_back(&c);
    }
}

void Engine::disableNow(Component& c) {
    // Pairs each onDisable with an earlier enable. The flag is cleared before the callback, so a
    // nested call ends here.
    if (!c.enabledCalled_) return;
    markEnabled(c, false);
    guarded(c, "onDisable", [&c] { c.onDisable(); });
}

// Used when the object is deactivated or something is destroyed; unlike plain disabling, it also
// stops the component's sequences.
void Engine::shutDown(Component& c) {
    stopSequencesOf(c);
    disableNow(c);
}

// --- activation -----------------------------------------------------------------------------

void Engine::activateHierarchy(GameObject& root) {
    // The whole subtree is flagged first, so the first awake already sees its descendants' final
    // state.
    root.updateActiveInHierarchy();
    std::vector<Ref<GameObject>> objs;
    collectSubtree(root, objs);
    for (auto& ref : objs) {
        GameObject* o = ref.get();
        if (!o || !o->activeInHierarchy()) continue;
        // Goes by index and rereads the size because callbacks may add components, which can
        // reallocate the vector and invalidate iterators.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!o->activeInHierarchy()) break;
            if (!c->awoken_) {
                // Set before the call, so awake runs once even if it leads back into activation.
                c->awoken_ = true;
                guarded(*c, "awake", [c] { c->awake(); });
            }
            // awake may have removed it or deactivated the object.
            if (i >= o->components_.size() || o->components_[i].get() != c) continue;
            // The enabledCalled_ test matters because componentEnabledChanged may already have
            // enabled the component during its awake.
            if (o->activeInHierarchy() && c->enabled_ && !c->enabledCalled_) enableNow(*c);
        }
    }
}

void Engine::deactivateHierarchy(GameObject& root) {
    std::vector<Ref<GameObject>> objs;
    collectSubtree(root, objs);
    // Flags change before the callbacks, so onDisable sees the object as inactive.
    root.updateActiveInHierarchy();
    for (auto& ref : objs) {
        GameObject* o = ref.get();
        // An earlier onDisable may have activated this object again; its components are then left
        // running.
        if (!o || o->activeInHierarchy()) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) shutDown(*o->components_[i]);
    }
}

// On an inactive object nothing happens yet: awake and onEnable wait for activateHierarchy.
void Engine::componentAdded(Component& c) {
    GameObject& o = c.gameObject();
    if (!o.activeInHierarchy()) return;
    // componentEnabledChanged returns early without this flag, so it has to be set before that
    // call.
    c.awoken_ = true;
    guarded(c, "awake", [&c] { c.awake(); });
    componentEnabledChanged(c);
}

void Engine::componentEnabledChanged(Component& c) {
    if (!c.gameObject().activeInHierarchy() || !c.awoken_) return;
    // Disabling alone leaves the component's sequences running.
    if (c.enabled_ && !c.enabledCalled_)
        enableNow(c);
    else if (!c.enabled_)
        disableNow(c);
}

// --- creation ---------------------------------------------------------------------------------

GameObject* Engine::attach(std::unique_ptr<GameObject> obj, GameObject* parent, Scene* scene) {
    GameObject* raw = obj.get();
    // An explicit stack visits the whole subtree, so every object knows its scene before any
    // callback runs.
    for (std::vector<GameObject*> open{raw}; !open.empty();) {
        GameObject* o = open.back();
        open.pop_back();
        o->scene_ = scene;
        for (auto& c : o->children_) open.push_back(c.get());
    }
    raw->parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(obj));
    else
        scene->roots_.push_back(std::move(obj));
    // Comes last, because awake and onEnable may ask for the parent, the siblings or the scene.
    activateIfPlaced(*raw);
    return raw;
}

// If the place is not live, the subtree stays dormant until its parent or scene is activated.
void Engine::activateIfPlaced(GameObject& obj) {
    bool placeLive =
        obj.parent_ ? obj.parent_->activeInHierarchy() : obj.scene_ && obj.scene_->isLoaded();
    if (obj.activeSelf() && placeLive) activateHierarchy(obj);
}

GameObject* Engine::createObject(const std::string& name, GameObject* parent) {
    Scene* scene = parent ? parent->scene() : scenes.activeScene();
    if (!parent && !scene) throw Error("createObject: no active scene to put '" + name + "' in");
    return attach(std::make_unique<GameObject>(name), parent, scene);
}

GameObject* Engine::instantiate(const GameObject& original, GameObject* parent, bool keepWorld) {
    Scene* scene = parent ? parent->scene() : scenes.activeScene();
    if (!parent && !scene)
        throw Error("instantiate: no active scene to put a copy of '" + original.name() + "' in");
    // The copy stays outside any scene until attach, which leaves room to name and place it first.
    auto copy = SceneLoader::copyDetached(original);
    copy->setName(original.name() + "(Clone)");
    if (keepWorld) {
        // The template's world placement, expressed under the new parent before any callback
        // sees the copy. The scale is taken as the world scale, unchanged by the parent.
        Transform& t = copy->transform();
        Vec3 p = original.transform().position();
        Quat r = original.transform().rotation().normalized();
        if (parent) {
            p = parent->transform().inverseTransformPoint(p);
            r = parent->transform().rotation().inverse() * r;
        }
        t.setLocalPosition(p);
        t.setLocalRotation(r);
        // A template of world scale 2 under a parent of scale 3 gets local scale 2 and so ends up
        // at world scale 6.
        t.setLocalScale(original.transform().lossyScale());
    }
    return attach(std::move(copy), parent, scene);
}

GameObject* Engine::instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                GameObject* parent) {
    GameObject* g = instantiate(original, parent, false);
    // Both values are in world space, and the setters convert them using the parent that attach
    // has linked.
    g->transform().setPosition(position);
    g->transform().setRotation(rotation);
    return g;
}

// --- destruction --------------------------------------------------------------------------------

void Engine::destroy(GameObject* obj) {
    if (!obj || obj->destroying_) return;
    // Marking the whole subtree turns later destroy calls on its objects and components into
    // no-ops, as removing the top object covers them.
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.destroying_ = true;
        for (auto& c : o.components_) c->destroying_ = true;
        for (auto& ch : o.children_) mark(*ch);
    };
    mark(*obj);
    destroyQueue_.push_back(obj);
}

void Engine::destroy(Component* c) {
    if (!c || c->destroying_) return;
    c->destroying_ = true;
    destroyComponentQueue_.push_back(c);
}

void Engine::processDestroyQueue() {
    // Callbacks may queue further destructions, so this repeats until both queues are empty. Each
    // batch is moved into a local first, which lets those callbacks append without disturbing the
    // loop.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) destroyComponentNow(*c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        // A reference is empty if its target has already gone, for example a child whose parent
        // was removed earlier in the batch.
        for (auto& r : objs)
            if (GameObject* o = r.get()) destroyNow(*o);
    }
}

void Engine::destroyComponentNow(Component& c) {
    shutDown(c);
    // A component that never woke gets no onDestroy.
    if (c.awoken_) guarded(c, "onDestroy", [&c] { c.onDestroy(); });
    freeSequencesOf({&c});
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Taken out before the erase, so the destructor runs when the list is already consistent.
        auto keep = std::move(*it);
        list.erase(it);
    }
}

void Engine::destroyNow(GameObject& obj) {
    std::vector<Ref<GameObject>> objs;
    collectSubtree(obj, objs);
    // Every onDisable of the subtree runs before any onDestroy.
    for (auto& ref : objs)
        if (GameObject* o = ref.get())
            for (size_t i = 0; i < o->components_.size(); ++i) shutDown(*o->components_[i]);
    std::unordered_set<const Component*> owners;
    for (auto& ref : objs) {
        GameObject* o = ref.get();
        if (!o) continue;
        // Systems hear of each object before its onDestroy callbacks, while its components still
        // exist.
        for (auto* s : systems_) s->objectDestroyed(*o);
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->awoken_) guarded(*c, "onDestroy", [c] { c->onDestroy(); });
        }
    }
    // Suspended sequences go before their owners' memory.
    for (auto& ref : objs)
        if (GameObject* o = ref.get())
            for (auto& c : o->components_) owners.insert(c.get());
    freeSequencesOf(owners);
    if (!Ref<GameObject>(&obj)) return;
    std::unique_ptr<GameObject> owned;
    auto* list = obj.parent_ ? &obj.parent_->children_ : obj.scene_ ? &obj.scene_->roots_ : nullptr;
    if (list) {
        auto it =
            std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == &obj; });
        if (it != list->end()) {
            // Moving it out first delays the destructors until the sibling list no longer holds
            // the object.
            owned = std::move(*it);
            list->erase(it);
        }
    }
    // `owned` is released here: children and components go with it.
}

}  // namespace eng
