/*
 * Builds the engine with its audio, physics, animation and drawing, opens the main scene and
 * advances everything one frame at a time. The constructor wires systems and options together; the
 * art, the build list and the main scene are loaded in start(), which must succeed before frame()
 * does anything. A DataError from the art or the build list becomes a false result with its text
 * in error_. The destructor unloads the scenes while the systems and the game module still exist.
 */
#include "engine/runtime/runtime.h"

#include <filesystem>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/render/gl_renderer.h"

namespace eng {

std::vector<std::string> readBuildList(Engine& e, const std::string& path) {
    Json j = e.assets.readJson(path);
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array() || j["scenes"].empty())
        throw DataError(path, "/scenes", "a non-empty list of scene files");
    std::vector<std::string> scenes;
    for (size_t i = 0; i < j["scenes"].size(); ++i) {
        const Json& s = j["scenes"][i];
        const std::string at = "/scenes/" + std::to_string(i);
        if (!s.is_string()) throw DataError(path, at, "a scene file path");
        // Looking the file up now stops the start before any scene opens, and names the entry: a
        // missing second file is reported at /scenes/1.
        if (e.assets.resolve(s.get<std::string>()).empty())
            throw DataError(path, at,
                            "an existing scene file, not \"" + s.get<std::string>() + "\"");
        scenes.push_back(s.get<std::string>());
    }
    return scenes;
}

namespace {

// The audio service goes into the engine's systems before physics and animation add
// themselves, so it hears a frame begin first and hands the mix off last.
Engine& withAudioFirst(Engine& e, AudioService& audio) {
    e.addSystem(&audio);
    return e;
}

}  // namespace

// The first root that has atlases/atlases.json wins, and the root itself is returned, not its
// atlases folder.
std::string findArtContent(const std::vector<std::string>& roots) {
    for (const std::string& r : roots)
        if (std::filesystem::exists(std::filesystem::path(r) / "atlases" / "atlases.json"))
            return r;
    return {};
}

void applyScreenOverrides(Screen& screen, const RuntimeOptions& o) {
    if (o.dpi) screen.dpi = *o.dpi;
    if (o.safeArea) screen.safeArea = *o.safeArea;
}

// Members are built in declaration order, so audio_ and engine_ exist when withAudioFirst runs as
// the argument of physics_. game_ takes the module out of o_, so options().game is null from then
// on.
Runtime::Runtime(RuntimeOptions options)
    : o_(std::move(options)),
      physics_(withAudioFirst(engine_, audio_)),
      animation_(engine_),
      game_(std::move(o_.game)) {
    registerEngineTypes(TypeRegistry::get());
    if (game_) game_->registerTypes(TypeRegistry::get());

    if (o_.audioOutput) audio_.setOutput(o_.audioOutput(audio_.mixer()));
    engine_.app.version = o_.version;
    engine_.app.locale = o_.locale;
    engine_.app.resourceDir = o_.resourceDir;
    engine_.app.isEditor = o_.editor;
    engine_.app.platform = o_.platform;
    // Any other platform set in the options is kept, even in editor mode.
    if (o_.editor && o_.platform == platform_id::DesktopLinux)
        engine_.app.platform = platform_id::EditorLinux;
    engine_.random.setSeed(o_.seed);
    engine_.screen.resize(o_.width, o_.height);
    applyScreenOverrides(engine_.screen, o_);
    std::vector<std::filesystem::path> roots(o_.contentRoots.begin(), o_.contentRoots.end());
    engine_.assets.setRoots(roots);

    if (o_.loadArt) {
        engine_.addSystem(&render_);
        RenderSystem::provideScreenRects(engine_);
        artDir_ = findArtContent(o_.contentRoots);
        if (artDir_.empty()) artDir_ = RenderSystem::builtContentDir();
    }
}

Runtime::~Runtime() {
    // The game's services go first, then the scenes while every system still runs.
    if (game_ && gameStarted_) game_->stop(engine_);
    // With the hooks cleared first, nothing that happens during the unloading calls back into
    // their owners.
    engine_.scenes.onSceneEvent = nullptr;
    engine_.prefs.onWrite = nullptr;
    engine_.prefs.onWriteText = nullptr;
    engine_.traceSink = nullptr;
    engine_.scenes.unloadAll();
    engine_.processDestroyQueue();
    // render_ is declared after engine_ and so is destroyed before it; the engine must not keep a
    // pointer to it.
    if (o_.loadArt) engine_.removeSystem(&render_);
    render_.attachRenderer(nullptr);
    game_.reset();
}

void Runtime::attachRenderer(GlRenderer* renderer) {
    render_.attachRenderer(renderer);
}

bool Runtime::loadArt() {
    try {
        render_.loadContent(artDir_);
    } catch (const DataError& ex) {
        error_ = ex.what();
        return false;
    }
    return true;
}

bool Runtime::start() {
    if (started_) return true;
    if (o_.persistPreferences)
        engine_.prefs.setStorage(std::make_unique<FilePreferenceStorage>(
            o_.prefsPath.empty() ? defaultPreferencePath() : o_.prefsPath));
    if (o_.loadArt && !loadArt()) return false;
    try {
        // A list given in the options is used as it stands, without readBuildList's check of each
        // file.
        engine_.scenes.setBuildList(o_.scenes.empty() ? readBuildList(engine_, o_.buildList)
                                                      : o_.scenes);
    } catch (const DataError& err) {
        error_ = err.what();
        return false;
    }
    if (game_) {
        game_->start(engine_);
        // Set before the main scene loads, so the destructor still stops the game's services if
        // that load fails.
        gameStarted_ = true;
    }
    if (!engine_.scenes.loadMainScene()) {
        error_ = "the main scene did not load (see the errors above)";
        return false;
    }
    started_ = true;
    return true;
}

bool Runtime::frame(double dt) {
    if (!started_) return false;
    engine_.input.beginFrame();
    // An ended run skips the engine's frame and the observers. A quit requested during the frame
    // differs: that frame is finished and observed before false is returned.
    if (input_ && !input_(engine_, dt)) return false;
    engine_.frame(float(dt));
    for (auto& observer : afterFrame_) observer(engine_);
    return !engine_.app.quitRequested;
}

}  // namespace eng
