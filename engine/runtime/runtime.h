// The runtime: the engine and every system it runs with, made and torn down in one order,
// and the one frame function that every target drives (the desktop window loop, the
// headless runner, the tests, the browser's main loop).
//
//   eng::RuntimeOptions o;
//   o.contentRoots = {...};
//   o.game = std::make_unique<MyGame>();        // the game's types and services
//   auto rt = std::make_unique<eng::Runtime>(std::move(o));
//   if (!rt->start()) report(rt->error());
//   while (rt->frame(dt)) {}
//
// Keep a Runtime on the heap: the browser's main loop returns from main() and keeps nothing
// of its stack. One Runtime (one Engine) is current at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"

namespace eng {

class TypeRegistry;
class GlRenderer;

/// What a game adds to the engine: its component and asset types, and the services it sets
/// up before the main scene opens and takes down before the scenes go.
class RuntimeModule {
public:
    virtual ~RuntimeModule() = default;
    virtual void registerTypes(TypeRegistry& registry) {}
    /// Before the main scene opens (services that put objects into it do it then).
    virtual void start(Engine& engine) {}
    /// Before the scenes are unloaded at the end of the run.
    virtual void stop(Engine& engine) {}
};

struct RuntimeOptions {
    /// Content folders searched in order (generated content first, then the sources).
    std::vector<std::string> contentRoots;
    /// Content-relative build list file: { "scenes": ["scenes/main.json", ...] }.
    std::string buildList = "build.json";
    /// The build list itself, instead of the file (tests).
    std::vector<std::string> scenes;
    /// Preference file; empty: the user's data folder. With persistPreferences false,
    /// preferences live in memory only (tests).
    std::string prefsPath;
    bool persistPreferences = true;
    uint64_t seed = 1;
    int width = 1280, height = 720;  ///< screen pixels until a window says otherwise
    /// The screen's density and safe area (pixels, origin bottom-left) instead of what the
    /// platform reports: a phone tried on a desktop or headless. Unset: the platform's (96
    /// DPI and the whole screen headless).
    std::optional<float> dpi;
    std::optional<Rect> safeArea;
    bool editor = false;                       ///< development mode
    int platform = platform_id::DesktopLinux;  ///< the editor mode reports EditorLinux
    std::string version;
    /// The system's locale (Application::locale); empty: the backend's, if it reports one
    /// (a window: the environment's; headless runs report none, so they play the same
    /// everywhere).
    std::string locale;
    std::string resourceDir;  ///< packaged text resources ("commit", "version")
    /// The audio device, made once the mixer exists; empty: the silent output, which keeps
    /// sources' time so sounds still end.
    std::function<std::unique_ptr<AudioOutput>(AudioMixer&)> audioOutput;
    /// The art and font (interface layout, screen rectangles, drawing). Off: no render
    /// system at all (tests of physics and input alone start faster).
    bool loadArt = true;
    /// The game's types and services; may be empty (engine tests).
    std::unique_ptr<RuntimeModule> game;
};

/// Registers the engine's own component and asset types (physics, animation, audio,
/// rendering). Harmless to call again.
void registerEngineTypes(TypeRegistry& registry);

/// Reads a build list file; DataError naming the file and the entry on bad content.
std::vector<std::string> readBuildList(Engine& e, const std::string& path);

/// Puts the options' DPI and safe area, when set, over what the platform reported (after
/// each change of the window's size).
void applyScreenOverrides(Screen& screen, const RuntimeOptions& options);

/// The content folder holding the built art among `roots`, or empty if none does.
std::string findArtContent(const std::vector<std::string>& roots);

class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// Attaches the renderer frames are drawn with (a window's or an offscreen context), or
    /// nullptr to stop drawing. Not owned. Attach before start() so the art goes to its
    /// textures.
    void attachRenderer(GlRenderer* renderer);
    /// Where each frame's input comes from (script, window events, browser events): called
    /// at the start of every frame, after last frame's input events were cleared. Returning
    /// false ends the run there (a failed script step, a closed window): no frame runs.
    using InputSource = std::function<bool(Engine&, double dt)>;
    void setInputSource(InputSource source) { input_ = std::move(source); }

    /// Loads the art, the build list and the main scene. False with error() on failure.
    bool start();
    /// One whole frame of `dt` real seconds: input, then the engine's frame (physics steps,
    /// updates, animation, late updates, drawing when a renderer is attached, the audio
    /// hand-off, end of frame), then the after-frame observers. False once the run ends: the
    /// game asked to quit, the input source ended it, or start() failed.
    bool frame(double dt);
    /// Observers of each finished frame (screenshots, the headless trace), in order added.
    void addAfterFrame(std::function<void(Engine&)> observer) {
        afterFrame_.push_back(std::move(observer));
    }

    bool started() const { return started_; }
    const std::string& error() const { return error_; }
    const RuntimeOptions& options() const { return o_; }

    Engine& engine() { return engine_; }
    AudioService& audio() { return audio_; }
    PhysicsWorld& physics() { return physics_; }
    AnimationSystem& animation() { return animation_; }
    /// Null when the runtime was made without art (loadArt false).
    RenderSystem* render() { return o_.loadArt ? &render_ : nullptr; }

private:
    bool loadArt();

    RuntimeOptions o_;
    // Made in this order and destroyed in the reverse: the audio service outlives the
    // engine (sources leave it as scenes go); systems add themselves to the engine.
    AudioService audio_;
    Engine engine_;
    PhysicsWorld physics_;
    AnimationSystem animation_;
    RenderSystem render_;
    std::unique_ptr<RuntimeModule> game_;
    InputSource input_;
    std::vector<std::function<void(Engine&)>> afterFrame_;
    std::string artDir_;
    std::string error_;
    bool started_ = false;
    bool gameStarted_ = false;
};

}  // namespace eng
