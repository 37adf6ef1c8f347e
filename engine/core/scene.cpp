/*
 * Opens and closes scenes, either at once or through two queues that processPending() works off. A
 * load has two stages: build() reads the file into loose objects held by the PendingLoad, then
 * attach() moves them into a new Scene, announces it and activates its roots. A queued load may
 * rest between the stages for many frames. The manager owns the open scenes, and one of them can
 * be the active one.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"

namespace eng {

SceneManager::~SceneManager() = default;

std::string SceneManager::scenePathByBuildIndex(int index) const {
    if (index < 0 || index >= int(buildList_.size())) return {};
    return buildList_[index];
}

int SceneManager::buildIndexOf(const std::string& name) const {
    // Accepts either the bare file stem or the full listed path; the first match wins when two
    // entries share a stem.
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (fileStem(buildList_[i]) == name || buildList_[i] == name) return int(i);
    return -1;
}

Scene* SceneManager::sceneByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

Scene* SceneManager::sceneByHandle(int handle) const {
    for (auto& s : scenes_)
        if (s->handle_ == handle) return s.get();
    return nullptr;
}

bool SceneManager::setActiveScene(Scene* scene) {
    // A scene that is still being attached or already closing is refused. Choosing the active
    // scene again succeeds without a second event.
    if (!scene || !scene->loaded_) return false;
    if (active_ == scene) return true;
    active_ = scene;
    if (onSceneEvent) onSceneEvent("activated", scene->name_);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAdditive(const std::string& name) {
    return loadSceneAsync(name);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    op->priority = backgroundLoadingPriority;
    int index = buildIndexOf(name);
    // An unknown name gives an operation that is already done, with its error set. The completed
    // callback is not called on this path, so the caller has to look at isDone.
    if (index < 0) {
        logError("loadScene: scene '" + name + "' is not in the build list");
        op->error = "scene '" + name + "' is not in the build list";
        op->isDone = true;
        op->progress = 1;
        return op;
    }
    PendingLoad load;
    load.name = fileStem(buildList_[index]);
    load.path = buildList_[index];
    load.buildIndex = index;
    load.op = op;
    // Stamped so that processPending() leaves the request alone until a later frame.
    load.requestFrame = engine_.time.frameCount;
    loads_.push_back(std::move(load));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<AsyncOperation>();
    if (!scene) {
        op->error = "unloadSceneAsync: no scene given";
        op->isDone = true;
        return op;
    }
    op->sceneName = scene->name_;
    // Queued by handle and not by pointer, so a scene that closes in the meantime is simply not
    // found.
    unloads_.push_back({scene->handle_, op, engine_.time.frameCount});
    return op;
}

bool SceneManager::cancelLoad(const AsyncOperation& op) {
    auto it = std::find_if(loads_.begin(), loads_.end(),
                           [&](const PendingLoad& l) { return l.op.get() == &op; });
    if (it == loads_.end()) return false;
    // The list may hold the last owner of the operation that the caller passed by reference. This
    // copy keeps it alive past the erase and through the callback.
    std::shared_ptr<AsyncOperation> owned = it->op;
    loads_.erase(it);
    owned->error = "cancelled";
    owned->progress = 1;
    owned->isDone = true;
    if (owned->completed) owned->completed(*owned);
    return true;
}

bool SceneManager::build(PendingLoad& load) {
    // Only a DataError becomes a failed load; any other exception passes through to the caller.
    try {
        SceneLoader loader(engine_, load.path);
        load.built = loader.loadSceneFile();
        return true;
    } catch (const DataError& e) {
        logError(std::string("Scene '") + load.name + "' not loaded: " + e.what());
        load.op->error = e.what();
        return false;
    }
}

Scene* SceneManager::attach(PendingLoad& load) {
    auto scene = std::make_unique<Scene>();
    scene->name_ = load.name;
    scene->path_ = load.path;
    scene->buildIndex_ = load.buildIndex;
    scene->handle_ = nextHandle_++;
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    // Every root is in place before the first awake; the scene is not loaded yet, so
    // attaching activates nothing.
    std::vector<GameObject*> roots;
    for (auto& obj : load.built) roots.push_back(engine_.attach(std::move(obj), nullptr, raw));
    load.built.clear();
    // Set before setActiveScene(), which refuses a scene that is not loaded, and before the roots
    // are activated.
    raw->loaded_ = true;
    if (onSceneEvent) onSceneEvent("loaded", raw->name_);
    // With no active scene the new one takes the role whatever activateOnLoad says.
    if (!active_ || load.op->activateOnLoad) setActiveScene(raw);
    for (GameObject* r : roots)
        if (Ref<GameObject>(r)) engine_.activateIfPlaced(*r);
    return raw;
}

bool SceneManager::loadMainScene() {
    if (buildList_.empty()) {
        logError("loadMainScene: the build list is empty");
        return false;
    }
    // Bypasses the queue: the scene is built and attached before this returns.
    PendingLoad load{fileStem(buildList_[0]),
                     buildList_[0],
                     0,
                     std::make_shared<AsyncOperation>(),
                     {},
                     false,
                     0};
    if (!build(load)) return false;
    Scene* s = attach(load);
    // Makes the main scene active even if another one already was; if attach() has done so, this
    // changes nothing.
    setActiveScene(s);
    return true;
}

Scene* SceneManager::loadSceneNow(const std::string& path) {
    // A path outside the build list still loads, with -1 as its build index.
    PendingLoad load{
        fileStem(path), path, buildIndexOf(fileStem(path)), std::make_shared<AsyncOperation>(), {},
        false,          0};
    if (!build(load)) return nullptr;
    return attach(load);
}

void SceneManager::unloadNow(Scene* scene) {
    for (auto& r : scene->roots_) engine_.destroy(r.get());
    // The queue is run here so that the objects are destroyed while their Scene still exists.
    engine_.processDestroyQueue();
    scene->loaded_ = false;
    std::string name = scene->name_;
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; });
    // Takes ownership out of the list, so lookups no longer find the scene during the event, while
    // the Scene itself lives until this function returns.
    std::unique_ptr<Scene> owned;
    if (it != scenes_.end()) {
        owned = std::move(*it);
        scenes_.erase(it);
    }
    if (onSceneEvent) onSceneEvent("unloaded", name);
    // Comes after the event, so a listener to "unloaded" can still find the closing scene as the
    // active one.
    if (active_ == scene) {
        active_ = nullptr;
        // The first open scene takes over, as the main scene normally does.
        if (!scenes_.empty()) setActiveScene(scenes_.front().get());
    }
}

void SceneManager::processPending() {
    const uint64_t frame = engine_.time.frameCount;
    // Unloads first, so a switch frees the old scene before the new one wakes.
    auto unloads = std::move(unloads_);
    // The requests are worked on in a local list, so a callback may queue new ones without
    // disturbing the loop.
    unloads_.clear();
    for (auto& u : unloads) {
        // A request made in frame 10 is put back while the frame is 10 and runs from frame 11 on.
        if (u.requestFrame >= frame) {
            unloads_.push_back(std::move(u));
            continue;
        }
        if (Scene* s = sceneByHandle(u.handle))
            unloadNow(s);
        else
            u.op->error = "scene was not open";
        // Set for a missing scene too: the operation is finished either way, and error tells the
        // difference.
        u.op->progress = 1;
        u.op->isDone = true;
        if (u.op->completed) u.op->completed(*u.op);
    }
    auto loads = std::move(loads_);
    loads_.clear();
    for (auto& l : loads) {
        if (l.requestFrame >= frame) {
            loads_.push_back(std::move(l));
            continue;
        }
        // A held load comes through here each frame; the flag keeps its file from being read
        // again.
        if (!l.parsed) {
            l.parsed = true;
            if (!build(l)) {
                l.op->progress = 1;
                l.op->isDone = true;
                if (l.op->completed) l.op->completed(*l.op);
                continue;
            }
            l.op->progress = 0.9f;
        }
        // The built objects wait inside the PendingLoad, with progress at 0.9, until the flag
        // allows them into a scene.
        if (!l.op->allowSceneActivation) {
            loads_.push_back(std::move(l));
            continue;
        }
        attach(l);
        l.op->progress = 1;
        l.op->isDone = true;
        if (l.op->completed) l.op->completed(*l.op);
    }
}

// The queues are emptied first, so no waiting request opens a scene later. Closing from the back
// leaves for last the first scene, which unloadNow() falls back to as the active one.
void SceneManager::unloadAll() {
    loads_.clear();
    unloads_.clear();
    while (!scenes_.empty()) unloadNow(scenes_.back().get());
}

}  // namespace eng
