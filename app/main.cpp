// kitchen-clock: the game. With --headless it runs without a window (tests, scripted
// play, inspection); otherwise it opens the desktop window.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/audio/audio_service.h"
#include "engine/audio/headless_audio_output.h"
#include "engine/audio/sdl/sdl_audio_output.h"
#include "audio/audio_system.h"
#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/headless/runner.h"
#include "engine/physics/physics_world.h"
#include "engine/sdl/desktop.h"

namespace {

void usage() {
    std::puts(
        "usage: kitchen-clock [options]\n"
        "  --headless           run without a window, with a fixed frame time\n"
        "  --script FILE        play a JSON script of steps (headless)\n"
        "  --trace FILE         write a trace of JSON lines (headless)\n"
        "  --inspect            print the open scenes' objects (after the first frame, or at the script's end)\n"
        "  --seed N             seed of the random numbers (default 1)\n"
        "  --frame-time S       seconds per headless frame (default 1/60)\n"
        "  --seconds S          headless run length without a script (default 10)\n"
        "  --size WxH           screen size in pixels (default 1280x720)\n"
        "  --screenshot T:FILE  headless: write the frame at T seconds to a PNG (repeatable)\n"
        "  --content DIR        content folder (default: the build's and the source's)\n"
        "  --build-list FILE    content-relative build list (default build.json)\n"
        "  --prefs FILE         preference file (default: the user's data folder)\n"
        "  --audio-out FILE     write what the run sounded like as a WAV file (headless)\n"
        "  --editor             development mode\n"
        "  --version            print the version and exit");
}

bool parseSize(const char* s, int& w, int& h) {
    return std::sscanf(s, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

}  // namespace

int main(int argc, char** argv) {
    eng::RunOptions o;
    bool headless = false;
    std::string audioOut;
    std::vector<std::string> contentDirs;
    std::vector<eng::ScreenshotRequest> shots;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kitchen-clock: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--headless") headless = true;
        else if (a == "--script") o.scriptPath = value();
        else if (a == "--trace") o.tracePath = value();
        else if (a == "--inspect") o.inspect = true;
        else if (a == "--seed") o.seed = std::strtoull(value(), nullptr, 10);
        else if (a == "--frame-time") o.frameTime = std::atof(value());
        else if (a == "--seconds") o.seconds = std::atof(value());
        else if (a == "--size") {
            if (!parseSize(value(), o.width, o.height)) {
                std::fprintf(stderr, "kitchen-clock: --size takes WIDTHxHEIGHT, e.g. 1280x720\n");
                return 2;
            }
        } else if (a == "--screenshot") {
            eng::ScreenshotRequest shot;
            std::string why;
            if (!eng::parseScreenshotRequest(value(), shot, why)) {
                std::fprintf(stderr, "kitchen-clock: %s\n", why.c_str());
                return 2;
            }
            shots.push_back(shot);
        } else if (a == "--content") contentDirs.push_back(value());
        else if (a == "--build-list") o.buildList = value();
        else if (a == "--prefs") o.prefsPath = value();
        else if (a == "--audio-out") audioOut = value();
        else if (a == "--editor") o.editor = true;
        else if (a == "--version") {
            std::puts(KC_VERSION);
            return 0;
        } else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "kitchen-clock: unknown option %s (see --help)\n", a.c_str());
            return 2;
        }
    }
    if (!(o.frameTime > 0 && o.frameTime <= 1)) {
        std::fprintf(stderr, "kitchen-clock: --frame-time takes seconds in (0, 1]\n");
        return 2;
    }
    if (contentDirs.empty()) contentDirs = {KC_BUILD_CONTENT, KC_SOURCE_CONTENT};
    o.contentRoots = contentDirs;

    // A player sees warnings and errors only; timings and device details are for --editor.
    if (!headless && !o.editor) eng::setStderrLevel(eng::LogLevel::Warning);

    // The audio service outlives the engine: sources unregister from it as scenes go.
    eng::AudioService audio;
    eng::Engine engine;
    engine.addSystem(&audio);
    eng::PhysicsWorld physics(engine);
    eng::AnimationSystem animation(engine);
    if (headless) audio.setOutput(std::make_unique<eng::HeadlessAudioOutput>(audio.mixer(), audioOut));
    else audio.setOutput(eng::openDesktopAudioOutput(audio.mixer()));
    engine.app.version = KC_VERSION;
    engine.app.resourceDir = KC_RESOURCE_DIR;
    engine.app.isEditor = o.editor;
    engine.app.platform = o.editor ? eng::platform_id::EditorLinux : eng::platform_id::DesktopLinux;
    kc::audio::AudioSystem::Init();  // before the main scene opens: its containers go into it

    if (!headless) {
        eng::DesktopOptions d;
        d.window.width = o.width;
        d.window.height = o.height;
        d.contentRoots = o.contentRoots;
        eng::HeadlessRunner starter(engine, o);  // its start-up: build list and main scene
        return eng::runDesktop(engine, d, [&] {
            int code = starter.start();
            if (code != eng::RunOk) std::fprintf(stderr, "kitchen-clock: %s\n", starter.error().c_str());
            return code == eng::RunOk;
        });
    }
    eng::HeadlessGraphics graphics;
    std::string graphicsError;
    if (!graphics.setUp(engine, o.width, o.height, o.contentRoots, shots, o.frameTime, graphicsError)) {
        std::fprintf(stderr, "kitchen-clock: %s\n", graphicsError.c_str());
        return 1;
    }
    // Without a script the run lasts until the last screenshot (unless --seconds says more).
    if (!shots.empty() && o.scriptPath.empty())
        o.seconds = std::max(o.seconds, graphics.latestShotTime() + o.frameTime);
    eng::HeadlessRunner runner(engine, o);
    runner.afterFrame = [&graphics](eng::Engine& e) { graphics.afterFrame(e); };
    int code = runner.run();
    if (code != eng::RunOk) std::fprintf(stderr, "kitchen-clock: %s\n", runner.error().c_str());
    for (const std::string& f : graphics.failures()) std::fprintf(stderr, "kitchen-clock: screenshot %s\n", f.c_str());
    if (code == eng::RunOk && !graphics.allTaken()) {
        std::fprintf(stderr, "kitchen-clock: the run ended before the last screenshot's time\n");
        return 1;
    }
    return code == eng::RunOk && !graphics.failures().empty() ? 1 : code;
}
