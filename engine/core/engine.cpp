#include "engine/core/engine.h"

#include <algorithm>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"

namespace eng {

namespace {
Engine* currentEngine = nullptr;

void collectSubtree(GameObject& root, std::vector<Ref<GameObject>>& out) {
    out.push_back(&root);
    for (auto& c : root.children()) collectSubtree(*c, out);
}
}  // namespace

struct Engine::Running {
    uint64_t id = 0;
    Ref<Component> owner;
    Sequence::Handle root;
    WaitState wait;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

Engine::Engine() : previous_(currentEngine) { currentEngine = this; }

Engine::~Engine() {
    // Observers may belong to objects already gone; the teardown reports nothing.
    scenes.onSceneEvent = nullptr;
    prefs.onWrite = nullptr;
    scenes.unloadAll();
    processDestroyQueue();
    for (auto& r : sequences_)
        if (r->root) r->root.destroy();
    sequences_.clear();
    templates_.clear();
    if (prefs.dirty()) prefs.save();
    currentEngine = previous_;
}

Engine& Engine::current() {
    if (!currentEngine) throw Error("engine(): no engine is running");
    return *currentEngine;
}
bool Engine::exists() { return currentEngine != nullptr; }

void Engine::removeSystem(System* s) { std::erase(systems_, s); }

// --- the frame ----------------------------------------------------------------------------

void Engine::frame(float unscaledDelta) {
    if (!(unscaledDelta >= 0)) unscaledDelta = 0;  // NaN or negative: a frame of no time
    ++time.frameCount;
    time.unscaledDeltaTime = unscaledDelta;
    time.unscaledTime += unscaledDelta;
    float scale = time.timeScale > 0 ? time.timeScale : 0;
    time.deltaTime = std::min(unscaledDelta, time.maximumDeltaTime) * scale;
    time.time += time.deltaTime;

    for (auto* s : systems_) s->beginFrame();
    scenes.processPending();
    flushStarts();

    physicsAccumulator_ += time.deltaTime;
    const double step = time.fixedDeltaTime > 0 ? time.fixedDeltaTime : 0.02;
    // Never more steps than the clamped frame can hold, so a slow frame cannot snowball.
    int maxSteps = int(time.maximumDeltaTime / step) + 1;
    const float frameDelta = time.deltaTime;
    while (physicsAccumulator_ + 1e-9 >= step && maxSteps-- > 0) {
        time.inFixedStep = true;
        time.deltaTime = float(step);  // inside the step, delta time is the step
        flushStarts();
        runList(fixedUpdates_, "fixedUpdate", [](Component* c) { c->fixedUpdate(); });
        for (auto* s : systems_) s->physicsStep(float(step));
        time.fixedTime += step;
        physicsAccumulator_ -= step;
        time.inFixedStep = false;
        time.deltaTime = frameDelta;
    }
    if (maxSteps < 0) physicsAccumulator_ = std::min(physicsAccumulator_, step);
    time.physicsInterpolation = float(std::clamp(physicsAccumulator_ / step, 0.0, 1.0));

    flushStarts();
    runList(updates_, "update", [](Component* c) { c->update(); });
    runSequences(false);
    for (auto* s : systems_) s->afterUpdate();
    flushStarts();
    runList(lateUpdates_, "lateUpdate", [](Component* c) { c->lateUpdate(); });
    for (auto* s : systems_) s->render();
    runSequences(true);
    for (auto* s : systems_) s->endFrame();
    processDestroyQueue();
    cleanupSequences();
    for (auto* list : {&updates_, &fixedUpdates_, &lateUpdates_}) {
        if (!list->dirty) continue;
        std::erase_if(list->items, [](const Listed& l) { return l.c.isNone(); });
        list->dirty = false;
    }
    if (prefs.dirty()) prefs.save();
}

void Engine::CallbackList::merge() {
    if (pending.empty()) return;
    for (auto& p : pending) {
        auto at = std::upper_bound(items.begin(), items.end(), p, [](const Listed& a, const Listed& b) {
            return a.order != b.order ? a.order < b.order : a.seq < b.seq;
        });
        items.insert(at, p);
    }
    pending.clear();
}

template <class F>
void Engine::runList(CallbackList& list, const char* name, F&& call) {
    list.merge();
    for (size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i].c.get();
        if (!c) {
            list.dirty = true;
            continue;
        }
        if (!c->enabled_ || !c->gameObject_->activeInHierarchy()) continue;
        guarded(*c, name, [&] { call(c); });
    }
}

void Engine::flushStarts() {
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        c->inStartQueue_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        guarded(*c, "start", [c] { c->start(); });
        if (!Ref<Component>(c)) continue;  // destroyed itself? (slot still live until frame end)
        const TypeInfo& info = c->typeInfo();
        Listed l{info.executionOrder, ++listSeq_, c};
        if (info.hasUpdate) updates_.pending.push_back(l);
        if (info.hasFixedUpdate) fixedUpdates_.pending.push_back(l);
        if (info.hasLateUpdate) lateUpdates_.pending.push_back(l);
    }
    startQueue_.clear();
}

void Engine::logCallbackError(Component& c, const char* callback, const char* what) {
    logError(std::string(what) + " (in " + callback + " of " + c.describeSelf() + ")");
}

// --- activation -----------------------------------------------------------------------------

void Engine::markEnabled(Component& c, bool on) {
    c.enabledCalled_ = on;
    auto& list = enabled_[&c.typeInfo()];
    if (on) list.push_back(&c);
    else if (auto it = std::find(list.begin(), list.end(), &c); it != list.end()) list.erase(it);
}

const std::vector<Component*>& Engine::enabledComponents(const TypeInfo& type) const {
    static const std::vector<Component*> none;
    auto it = enabled_.find(&type);
    return it == enabled_.end() ? none : it->second;
}

void Engine::activateHierarchy(GameObject& root) {
    root.updateActiveInHierarchy();
    std::vector<Ref<GameObject>> objs;
    collectSubtree(root, objs);
    for (auto& ref : objs) {
        GameObject* o = ref.get();
        if (!o || !o->activeInHierarchy()) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!o->activeInHierarchy()) break;
            if (!c->awoken_) {
                c->awoken_ = true;
                guarded(*c, "awake", [c] { c->awake(); });
            }
            if (i >= o->components_.size() || o->components_[i].get() != c) continue;
            if (o->activeInHierarchy() && c->enabled_ && !c->enabledCalled_) {
                markEnabled(*c, true);
                guarded(*c, "onEnable", [c] { c->onEnable(); });
                if (!c->started_ && !c->inStartQueue_) {
                    c->inStartQueue_ = true;
                    startQueue_.push_back(c);
                }
            }
        }
    }
}

void Engine::deactivateHierarchy(GameObject& root) {
    std::vector<Ref<GameObject>> objs;
    collectSubtree(root, objs);
    root.updateActiveInHierarchy();
    for (auto& ref : objs) {
        GameObject* o = ref.get();
        if (!o || o->activeInHierarchy()) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            stopSequencesOf(*c);
            if (c->enabledCalled_) {
                markEnabled(*c, false);
                guarded(*c, "onDisable", [c] { c->onDisable(); });
            }
        }
    }
}

void Engine::componentAdded(Component& c) {
    GameObject& o = c.gameObject();
    if (!o.activeInHierarchy()) return;
    c.awoken_ = true;
    guarded(c, "awake", [&c] { c.awake(); });
    componentEnabledChanged(c);
}

void Engine::componentEnabledChanged(Component& c) {
    if (!c.gameObject().activeInHierarchy() || !c.awoken_) return;
    if (c.enabled_ && !c.enabledCalled_) {
        markEnabled(c, true);
        guarded(c, "onEnable", [&c] { c.onEnable(); });
        if (!c.started_ && !c.inStartQueue_) {
            c.inStartQueue_ = true;
            startQueue_.push_back(&c);
        }
    } else if (!c.enabled_ && c.enabledCalled_) {
        markEnabled(c, false);
        guarded(c, "onDisable", [&c] { c.onDisable(); });
    }
}

void Engine::notifyApplicationPause(bool paused) {
    app.paused = paused;
    for (auto* c : findObjectsOfType<Component>())
        if (c->isActiveAndEnabled()) guarded(*c, "onApplicationPause", [c, paused] { c->onApplicationPause(paused); });
}

void Engine::notifyApplicationFocus(bool focused) {
    app.focused = focused;
    for (auto* c : findObjectsOfType<Component>())
        if (c->isActiveAndEnabled()) guarded(*c, "onApplicationFocus", [c, focused] { c->onApplicationFocus(focused); });
}

// --- creation and destruction ------------------------------------------------------------------

GameObject* Engine::createObject(const std::string& name, GameObject* parent) {
    Scene* scene = parent ? parent->scene() : scenes.activeScene();
    if (!parent && !scene) throw Error("createObject: no active scene to put '" + name + "' in");
    auto obj = std::make_unique<GameObject>(name);
    GameObject* raw = obj.get();
    obj->parent_ = parent;
    obj->scene_ = scene;
    if (parent) parent->children_.push_back(std::move(obj));
    else scene->roots_.push_back(std::move(obj));
    if (raw->activeSelf() && (parent ? parent->activeInHierarchy() : scene->isLoaded())) activateHierarchy(*raw);
    return raw;
}

GameObject* Engine::instantiate(const GameObject& original, GameObject* parent, bool keepWorld) {
    Scene* scene = parent ? parent->scene() : scenes.activeScene();
    if (!parent && !scene) throw Error("instantiate: no active scene to put a copy of '" + original.name() + "' in");
    auto copy = SceneLoader::copyDetached(original);
    GameObject* raw = copy.get();
    raw->setName(original.name() + "(Clone)");
    if (keepWorld) {
        raw->transform().setLocalPosition(original.transform().position());
        raw->transform().setLocalRotation(original.transform().rotation());
        raw->transform().setLocalScale(original.transform().lossyScale());
    }
    SceneLoader::attach(std::move(copy), parent, scene);
    if (keepWorld && parent) {
        // The values above were world values; re-express them under the parent.
        Vec3 wp = raw->transform().localPosition();
        Quat wr = raw->transform().localRotation();
        raw->transform().setPosition(wp);
        raw->transform().setRotation(wr);
    }
    if (raw->activeSelf() && (parent ? parent->activeInHierarchy() : scene->isLoaded())) activateHierarchy(*raw);
    return raw;
}

GameObject* Engine::instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
    GameObject* g = instantiate(original, parent, false);
    g->transform().setPosition(position);
    g->transform().setRotation(rotation);
    return g;
}

void Engine::destroy(GameObject* obj) {
    if (!obj || obj->destroying_) return;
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
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) destroyComponentNow(*c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : objs)
            if (GameObject* o = r.get()) destroyNow(*o);
    }
}

void Engine::destroyComponentNow(Component& c) {
    stopSequencesOf(c);
    if (c.enabledCalled_) {
        markEnabled(c, false);
        guarded(c, "onDisable", [&c] { c.onDisable(); });
    }
    if (c.awoken_) guarded(c, "onDestroy", [&c] { c.onDestroy(); });
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        auto keep = std::move(*it);
        list.erase(it);
    }
}

void Engine::destroyNow(GameObject& obj) {
    std::vector<Ref<GameObject>> objs;
    collectSubtree(obj, objs);
    for (auto& ref : objs) {
        GameObject* o = ref.get();
        if (!o) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            stopSequencesOf(*c);
            if (c->enabledCalled_) {
                markEnabled(*c, false);
                guarded(*c, "onDisable", [c] { c->onDisable(); });
            }
        }
    }
    for (auto& ref : objs) {
        GameObject* o = ref.get();
        if (!o) continue;
        for (auto* s : systems_) s->objectDestroyed(*o);
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->awoken_) guarded(*c, "onDestroy", [c] { c->onDestroy(); });
        }
    }
    if (!Ref<GameObject>(&obj)) return;
    std::unique_ptr<GameObject> owned;
    auto* list = obj.parent_ ? &obj.parent_->children_ : obj.scene_ ? &obj.scene_->roots_ : nullptr;
    if (list) {
        auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == &obj; });
        if (it != list->end()) {
            owned = std::move(*it);
            list->erase(it);
        }
    }
    // `owned` is released here: children and components go with it.
}

GameObject* Engine::templateAsset(const std::string& path) {
    for (auto& [p, obj] : templates_)
        if (p == path) return obj.get();
    SceneLoader loader(*this, path);
    auto obj = loader.loadTemplateFile();
    GameObject* raw = obj.get();
    templates_.emplace_back(path, std::move(obj));
    return raw;
}

// --- finds -------------------------------------------------------------------------------------

namespace {
GameObject* findIn(GameObject& o, const std::function<bool(GameObject&)>& pred) {
    if (!o.activeInHierarchy()) return nullptr;
    if (pred(o)) return &o;
    for (auto& c : o.children())
        if (auto* f = findIn(*c, pred)) return f;
    return nullptr;
}
void findAllIn(GameObject& o, const std::function<bool(GameObject&)>& pred, std::vector<GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    if (pred(o)) out.push_back(&o);
    for (auto& c : o.children()) findAllIn(*c, pred, out);
}
}  // namespace

GameObject* Engine::find(std::string_view nameOrPath) const {
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    for (int i = 0; i < scenes.sceneCount(); ++i) {
        Scene* s = scenes.sceneAt(i);
        if (isPath) {
            std::string_view p = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
            if (GameObject* o = s->find(p); o && o->activeInHierarchy()) return o;
            continue;
        }
        for (auto& r : s->rootObjects())
            if (auto* f = findIn(*r, [&](GameObject& o) { return o.name() == nameOrPath; })) return f;
    }
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (int i = 0; i < scenes.sceneCount(); ++i)
        for (auto& r : scenes.sceneAt(i)->rootObjects())
            if (auto* f = findIn(*r, [&](GameObject& o) { return o.tag() == tag; })) return f;
    return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (int i = 0; i < scenes.sceneCount(); ++i)
        for (auto& r : scenes.sceneAt(i)->rootObjects())
            findAllIn(*r, [&](GameObject& o) { return o.tag() == tag; }, out);
    return out;
}

// --- timed sequences ---------------------------------------------------------------------------

void beginWait(WaitState& state, WaitKind kind, double amount, std::function<bool()> pred,
               co::coroutine_handle<> leaf) {
    Engine& e = Engine::current();
    state.kind = kind;
    state.frame = e.time.frameCount;
    double a = amount >= 0 ? amount : 0;  // NaN and negative waits last one frame
    state.until = (kind == WaitKind::UnscaledSeconds ? e.time.unscaledTime : e.time.time) + a;
    state.predicate = std::move(pred);
    state.leaf = leaf;
}

SequenceHandle Engine::startSequence(Component& owner, Sequence seq) {
    if (!seq.valid()) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        logWarning("startSequence: " + owner.describeSelf() + " is on an inactive object; the sequence does not run");
        return {};
    }
    auto r = std::make_unique<Running>();
    r->id = nextSequenceId();
    r->owner = &owner;
    r->root = seq.release();
    r->root.promise().wait = &r->wait;
    r->wait.leaf = r->root;
    Running& ref = *r;
    sequences_.push_back(std::move(r));
    resumeSequence(ref);
    return {ref.id};
}

void Engine::resumeSequence(Running& r) {
    r.running = true;
    auto leaf = r.wait.leaf;
    r.wait.kind = WaitKind::None;
    leaf.resume();
    r.running = false;
    auto& p = r.root.promise();
    if (p.done) {
        r.finished = true;
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& e) {
                if (Component* c = r.owner.get()) logCallbackError(*c, "a timed sequence", e.what());
                else logError(std::string(e.what()) + " (in a timed sequence)");
            } catch (...) {
                logError("unknown exception in a timed sequence");
            }
        }
    }
}

void Engine::runSequences(bool endOfFrame) {
    size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        Running& r = *sequences_[i];
        if (r.finished || r.stopped) continue;
        Component* c = r.owner.get();
        if (!c || !c->gameObject().activeInHierarchy()) {
            r.stopped = true;
            continue;
        }
        const WaitState& w = r.wait;
        bool ready = false;
        if (endOfFrame) {
            ready = w.kind == WaitKind::EndOfFrame;
        } else if (w.kind != WaitKind::EndOfFrame && time.frameCount > w.frame) {
            switch (w.kind) {
                case WaitKind::None:
                case WaitKind::Frame: ready = true; break;
                case WaitKind::Seconds: ready = time.time >= w.until; break;
                case WaitKind::UnscaledSeconds: ready = time.unscaledTime >= w.until; break;
                case WaitKind::Until:
                    guarded(*c, "a waitUntil condition", [&] { ready = !w.predicate || w.predicate(); });
                    break;
                case WaitKind::EndOfFrame: break;
            }
        }
        if (ready) resumeSequence(r);
    }
    cleanupSequences();
}

void Engine::cleanupSequences() {
    std::erase_if(sequences_, [](const std::unique_ptr<Running>& r) {
        if (r->running || !(r->finished || r->stopped)) return false;
        r->root.destroy();
        return true;
    });
}

void Engine::stopSequence(SequenceHandle h) {
    for (auto& r : sequences_)
        if (r->id == h.id) r->stopped = true;
}

void Engine::stopSequencesOf(const Component& owner) {
    for (auto& r : sequences_)
        if (r->owner.get() == &owner) r->stopped = true;
}

size_t Engine::runningSequenceCount() const {
    size_t n = 0;
    for (auto& r : sequences_)
        if (!r->finished && !r->stopped) ++n;
    return n;
}

}  // namespace eng
