// Scenes and the scene manager: the build list, additive loads (immediate, or
// asynchronous with held activation), asynchronous unloads and the active scene.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace eng {

class Engine;

class Scene {
public:
    const std::string& name() const { return name_; }
    /// Content-relative path of the scene file.
    const std::string& path() const { return path_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<std::unique_ptr<GameObject>>& rootObjects() const { return roots_; }
    /// The root object or descendant at a path of names ("Canvas/Bubbles").
    GameObject* find(std::string_view path) const;
    /// A number that never repeats within a run (scenes are referred to by it).
    int handle() const { return handle_; }

private:
    friend class Engine;
    friend class SceneManager;
    friend class GameObject;
    std::string name_, path_;
    int buildIndex_ = -1;
    int handle_ = 0;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

/// Progress of an asynchronous load or unload. Shared between the manager and callers.
struct AsyncOperation {
    /// 0 to 1; a load with activation held stops at 0.9.
    float progress = 0;
    bool isDone = false;
    /// A load finishes only when this is true (set it to hold a preloaded scene back).
    bool allowSceneActivation = true;
    /// The scene becomes the active one as it is attached, before any of its objects wakes,
    /// so that objects they make without a parent land in it.
    bool activateOnLoad = false;
    int priority = 0;
    /// Set when the load failed (bad data, unknown scene); the operation is then done.
    std::string error;
    /// Called once when the operation is done.
    std::function<void(AsyncOperation&)> completed;
    std::string sceneName;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}
    ~SceneManager();

    /// Content-relative scene paths; index 0 is the main scene kept for the whole run.
    void setBuildList(std::vector<std::string> paths) { buildList_ = std::move(paths); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    int sceneCountInBuildSettings() const { return int(buildList_.size()); }
    /// Path of the scene at a build index, empty if out of range.
    std::string scenePathByBuildIndex(int index) const;
    /// Build index of a scene name, or -1.
    int buildIndexOf(const std::string& name) const;

    /// Loads a scene of the build list beside the open ones; it is there by the next frame.
    /// Unknown names and bad data are logged as errors and load nothing.
    std::shared_ptr<AsyncOperation> loadSceneAdditive(const std::string& name);
    /// Starts loading; the scene is built the next frame and activated once allowed.
    std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> unloadSceneAsync(Scene* scene);
    /// Drops a load that has not attached its scene yet (a preload nobody wants any more);
    /// the operation ends as done with the error "cancelled". False if it was not pending.
    bool cancelLoad(const AsyncOperation& op);
    /// Loads the main scene (build index 0) at once and makes it active.
    bool loadMainScene();
    /// Loads a scene file at once, outside the build list (tests, tools).
    Scene* loadSceneNow(const std::string& path);

    int sceneCount() const { return int(scenes_.size()); }
    Scene* sceneAt(int i) const {
        return i >= 0 && i < int(scenes_.size()) ? scenes_[i].get() : nullptr;
    }
    Scene* sceneByName(const std::string& name) const;
    Scene* sceneByHandle(int handle) const;
    Scene* activeScene() const { return active_; }
    bool setActiveScene(Scene* scene);

    /// A hint for background loads; kept for callers that set it.
    int backgroundLoadingPriority = 0;

    /// Observers for the trace: ("loaded"|"unloaded"|"activated", scene name).
    std::function<void(const char* event, const std::string& scene)> onSceneEvent;

    /// Runs at the start of each frame: carries out requests made before it.
    void processPending();
    /// Destroys every scene (end of the run).
    void unloadAll();

private:
    friend class Engine;
    struct PendingLoad {
        std::string name, path;
        int buildIndex;
        std::shared_ptr<AsyncOperation> op;
        std::vector<std::unique_ptr<GameObject>> built;
        bool parsed = false;
        uint64_t requestFrame = 0;
    };
    struct PendingUnload {
        int handle;
        std::shared_ptr<AsyncOperation> op;
        uint64_t requestFrame = 0;
    };
    Scene* attach(PendingLoad& load);
    void unloadNow(Scene* scene);
    bool build(PendingLoad& load);

    Engine& engine_;
    std::vector<std::string> buildList_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    std::vector<PendingLoad> loads_;
    std::vector<PendingUnload> unloads_;
    int nextHandle_ = 1;
};

}  // namespace eng
