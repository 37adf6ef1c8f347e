// The runtime: time, services, object lifecycle, the frame, timed sequences and deferred
// destruction. One Engine is current at a time (tests make a fresh one per case); game code
// reaches it through eng::engine().
//
// The frame (Engine::frame):
//   1. time advances (scaled by timeScale, clamped to maximumDeltaTime)
//   2. scene requests of the previous frame are carried out
//   3. physics steps of fixedDeltaTime while scaled time has accumulated:
//        fixedUpdate() of every component, then each system's physicsStep (contacts are
//        delivered after the step)
//   4. start() of new components, then update() in execution order
//   5. timed sequences resume
//   6. systems' afterUpdate (animation), then lateUpdate() in execution order
//   7. systems' render
//   8. end-of-frame waits resume, systems' endFrame
//   9. destroyed objects go; changed preferences are saved
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/platform.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/sequence.h"

namespace eng {

struct Time {
    float deltaTime = 0;                // scaled seconds of this frame (of the step, inside one)
    float unscaledDeltaTime = 0;        // real seconds of this frame
    double time = 0;                    // scaled seconds since start
    double unscaledTime = 0;            // real seconds since start
    float timeScale = 1;                // 0 freezes every scaled clock
    float fixedDeltaTime = 0.02f;       // seconds per physics step
    double fixedTime = 0;               // scaled seconds of physics steps done
    float maximumDeltaTime = 1.0f / 3;  // a long hitch counts as this much scaled time
    uint64_t frameCount = 0;            // frames begun, the current one included
    bool inFixedStep = false;           // inside fixedUpdate / the physics step
    /// Share (0..1) of a physics step accumulated since the last step, for interpolation.
    float physicsInterpolation = 0;
};

/// An engine service that hooks into the frame (physics, animation, audio, rendering).
class System {
public:
    virtual ~System() = default;
    virtual void beginFrame() {}
    virtual void physicsStep(float dt) {}
    virtual void afterUpdate() {}
    virtual void render() {}
    virtual void endFrame() {}
    /// An object is about to go away (its components are still there).
    virtual void objectDestroyed(GameObject& obj) {}
    /// An object's transform was changed by game code outside the system (teleports).
    virtual void transformChanged(GameObject& obj) {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    Time time;
    Input input;
    Screen screen;
    Application app;
    Preferences prefs;
    Random random;
    AssetStore assets;
    SceneManager scenes{*this};

    /// Systems run in the order added; the engine does not own them.
    void addSystem(System* s) { systems_.push_back(s); }
    void removeSystem(System* s);
    const std::vector<System*>& systems() const { return systems_; }
    template <class S>
    S* system() const {
        for (auto* s : systems_)
            if (auto* t = dynamic_cast<S*>(s)) return t;
        return nullptr;
    }

    /// Runs one frame of `unscaledDelta` real seconds.
    void frame(float unscaledDelta);

    // --- objects -----------------------------------------------------------------------
    /// A new active object in the active scene (or under `parent`).
    GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
    /// Copies a template hierarchy, references inside it pointing at the copies. Placed under
    /// `parent` (nullptr: the active scene's root); with `keepWorld` the copy keeps the
    /// template's world placement, else its local one. Returns the copy's root.
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr,
                            bool keepWorld = false);
    GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            GameObject* parent = nullptr);
    /// Destroys at the end of this frame.
    void destroy(GameObject* obj);
    void destroy(Component* c);
    /// A template file (content-relative), loaded once into the asset store and shared;
    /// never active itself. Throws DataError as asset loads do.
    GameObject* templateAsset(const std::string& path);

    // --- finds (active objects of the open scenes) ----------------------------------------
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const {
        for (int i = 0; i < scenes.sceneCount(); ++i)
            for (auto& r : scenes.sceneAt(i)->rootObjects())
                if (auto* t = r->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    /// The enabled components of exactly this type on active objects, in the order they
    /// were enabled. Cheap: for lookups made every frame (the main camera, the event system).
    const std::vector<Component*>& enabledComponents(const TypeInfo& type) const;
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (int i = 0; i < scenes.sceneCount(); ++i)
            for (auto& r : scenes.sceneAt(i)->rootObjects()) r->getComponentsInChildren(out);
        return out;
    }

    // --- observation (headless runner, --inspect) ----------------------------------------
    /// Writes a trace event when a trace is attached (the headless runner's); cheap otherwise.
    void trace(std::string_view event, Json fields = Json::object()) {
        if (traceSink) traceSink(event, std::move(fields));
    }
    std::function<void(std::string_view, Json)> traceSink;
    /// Where an object appears on screen, in pixels (origin bottom-left): its collider's or
    /// renderer's bounds seen by the main camera. Each provider (physics, rendering) adds one;
    /// the first that knows the object answers.
    using ScreenRectProvider = std::function<std::optional<Rect>(GameObject&)>;
    void addScreenRectProvider(ScreenRectProvider p) {
        screenRectProviders_.push_back(std::move(p));
    }
    std::optional<Rect> screenRectOf(GameObject& obj) const {
        for (auto& p : screenRectProviders_)
            if (auto r = p(obj)) return r;
        return std::nullopt;
    }

    // --- application notices ------------------------------------------------------------
    void notifyApplicationPause(bool paused);
    void notifyApplicationFocus(bool focused);

    /// Timed sequences not yet finished or stopped.
    size_t runningSequenceCount() const;
    /// Carries out pending destructions now: at the end of the frame, when a scene unloads,
    /// and for tests that look at what a destruction leaves.
    void processDestroyQueue();

private:
    // The object model, the scene manager and sequences call the lifecycle hooks below;
    // game code goes through GameObject and Component instead.
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    struct Listed {
        int order;
        uint64_t seq;
        Ref<Component> c;
    };
    struct CallbackList {
        std::vector<Listed> items;
        std::vector<Listed> pending;
        void merge();
        bool dirty = false;
    };
    struct Running;

    // frame (engine_frame.cpp)
    void flushStarts();
    template <class F>
    void runList(CallbackList& list, const char* name, F&& call);
    void pruneCallbackLists();

    // object lifecycle (object_lifecycle.cpp)
    /// Links a detached hierarchy under `parent` (or at the root of `scene`), then activates
    /// it when it is active itself and its place is live (an active parent, a loaded scene).
    GameObject* attach(std::unique_ptr<GameObject> obj, GameObject* parent, Scene* scene);
    /// Activates an object whose place has become live, if it is active itself.
    void activateIfPlaced(GameObject& obj);
    void activateHierarchy(GameObject& obj);
    void deactivateHierarchy(GameObject& obj);
    void componentEnabledChanged(Component& c);
    void componentAdded(Component& c);
    /// Marks the component enabled, calls onEnable and queues its start.
    void enableNow(Component& c);
    /// Unmarks the component and calls onDisable, if onEnable ran.
    void disableNow(Component& c);
    /// Deactivation and destruction: its sequences stop, then disableNow.
    void shutDown(Component& c);
    void destroyNow(GameObject& obj);
    void destroyComponentNow(Component& c);
    void markEnabled(Component& c, bool on);

    // timed sequences (sequences.cpp)
    SequenceHandle startSequence(Component& owner, Sequence seq);
    void stopSequence(SequenceHandle h);
    void stopSequencesOf(const Component& owner);
    void runSequences(bool endOfFrame);
    void cleanupSequences();
    void resumeSequence(Running& r);
    void destroyAllSequences();
    /// Frees the coroutine frames of the sequences of `owners` while the owners still exist:
    /// a frame's locals may point into its owner and run when the frame goes.
    void freeSequencesOf(const std::unordered_set<const Component*>& owners);

    std::vector<System*> systems_;
    std::vector<ScreenRectProvider> screenRectProviders_;
    std::unordered_map<const TypeInfo*, std::vector<Component*>> enabled_;
    std::vector<Ref<Component>> startQueue_;
    CallbackList updates_, fixedUpdates_, lateUpdates_;
    uint64_t listSeq_ = 0;
    std::vector<std::unique_ptr<Running>> sequences_;
    uint64_t sequenceIds_ = 0;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    double physicsAccumulator_ = 0;
    Engine* previous_ = nullptr;
};

inline Engine& engine() {
    return Engine::current();
}

}  // namespace eng
