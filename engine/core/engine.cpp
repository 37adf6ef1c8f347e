/*
 * Keeps track of the current engine, tears it down in order, and searches its loaded scenes for
 * objects. Engines nest: constructing one makes it current and remembers the one before, which the
 * destructor puts back, so they must be destroyed in reverse order of creation. The finds walk
 * scenes in index order and return active objects.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <functional>

#include "engine/core/engine_internal.h"
#include "engine/core/template_asset.h"

namespace eng {

namespace {
Engine* currentEngine = nullptr;
}  // namespace

Engine::Engine() : previous_(currentEngine) {
    currentEngine = this;
}

Engine::~Engine() {
    // Observers may belong to objects already gone; the teardown reports nothing.
    scenes.onSceneEvent = nullptr;
    prefs.onWrite = nullptr;
    prefs.onWriteText = nullptr;
    // Sequences first: their suspended frames may point into the components they belong to.
    destroyAllSequences();
    scenes.unloadAll();
    processDestroyQueue();
    // Unloading can run onDisable and onDestroy, which may start new sequences, so they are swept
    // a second time.
    destroyAllSequences();
    // Templates and other assets go while this engine is still the current one.
    assets.clear();
    // Comes after the teardown so that preferences written by those last callbacks are saved too.
    if (prefs.dirty()) prefs.save();
    currentEngine = previous_;
}

Engine& Engine::current() {
    if (!currentEngine) throw Error("engine(): no engine is running");
    return *currentEngine;
}
bool Engine::exists() {
    return currentEngine != nullptr;
}

void Engine::removeSystem(System* s) {
    std::erase(systems_, s);
}

// The pointer leads into the cached asset, which the store keeps alive until its cache is cleared.
GameObject* Engine::templateAsset(const std::string& path) {
    return &assets.load<TemplateAsset>(path)->root();
}

void Engine::notifyApplicationPause(bool paused) {
    // Set before the callbacks, so that a component reading the flag sees the new state. The
    // active check is made just before each call because an earlier callback may have disabled a
    // later component.
    app.paused = paused;
    for (auto* c : findObjectsOfType<Component>())
        if (c->isActiveAndEnabled())
            guarded(*c, "onApplicationPause", [c, paused] { c->onApplicationPause(paused); });
}

void Engine::notifyApplicationFocus(bool focused) {
    app.focused = focused;
    for (auto* c : findObjectsOfType<Component>())
        if (c->isActiveAndEnabled())
            guarded(*c, "onApplicationFocus", [c, focused] { c->onApplicationFocus(focused); });
}

// --- finds -------------------------------------------------------------------------------------

namespace {
// Depth first, parent before children. An inactive object ends the descent, since nothing below it
// can be active in the hierarchy.
GameObject* findIn(GameObject& o, const std::function<bool(GameObject&)>& pred) {
    if (!o.activeInHierarchy()) return nullptr;
    if (pred(o)) return &o;
    for (auto& c : o.children())
        if (auto* f = findIn(*c, pred)) return f;
    return nullptr;
}
void findAllIn(GameObject& o, const std::function<bool(GameObject&)>& pred,
               std::vector<GameObject*>& out) {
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
            // A leading slash is dropped, so "/Room/Clock" and "Room/Clock" find the same object.
            std::string_view p = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
            // An inactive match does not end the search; the next scene is tried.
            if (GameObject* o = s->find(p); o && o->activeInHierarchy()) return o;
            continue;
        }
        for (auto& r : s->rootObjects())
            if (auto* f = findIn(*r, [&](GameObject& o) { return o.name() == nameOrPath; }))
                return f;
    }
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (int i = 0; i < scenes.sceneCount(); ++i)
        for (auto& r : scenes.sceneAt(i)->rootObjects())
            if (auto* f = findIn(*r, [&](GameObject& o) { return o.tag() == tag; })) return f;
    return nullptr;
}

// Results come scene by scene, parents before their children; no match gives an empty vector.
std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (int i = 0; i < scenes.sceneCount(); ++i)
        for (auto& r : scenes.sceneAt(i)->rootObjects())
            findAllIn(
                *r, [&](GameObject& o) { return o.tag() == tag; }, out);
    return out;
}

}  // namespace eng
