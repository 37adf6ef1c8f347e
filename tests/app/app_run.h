// A headless run of the game's own build list, in-process, with the systems the game has.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "audio/audio_system.h"
#include "engine/anim/animation_system.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/headless_audio_output.h"
#include "engine/headless/runner.h"
#include "engine/physics/physics_world.h"
#include "engine/sdl/desktop.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace test {

struct AppRun {
    std::filesystem::path dir = uniqueTempPath("kc-app");
    eng::AudioService audio;  // outlives the engine, as in the game
    eng::Engine engine;
    eng::PhysicsWorld physics{engine};
    eng::AnimationSystem animation{engine};
    eng::HeadlessGraphics graphics;  // layout and screen rectangles, no GL without screenshots
    eng::RunOptions options;

    explicit AppRun(const std::string& wavPath = {}) {
        std::filesystem::create_directories(dir);
        engine.addSystem(&audio);
        audio.setOutput(std::make_unique<eng::HeadlessAudioOutput>(audio.mixer(), wavPath));
        options.contentRoots = {KC_BUILD_CONTENT, KC_SOURCE_CONTENT};
        options.prefsPath = (dir / "prefs.json").string();
        options.tracePath = (dir / "trace.jsonl").string();
        kc::audio::AudioSystem::Init();
        std::string error;
        if (!graphics.setUp(engine, options.width, options.height, options.contentRoots, {}, options.frameTime, error))
            ADD_FAILURE() << error;
    }
    ~AppRun() {
        kc::audio::AudioSystem::Shutdown();
        std::filesystem::remove_all(dir);
    }
    int run(std::string& error) {
        eng::HeadlessRunner runner(engine, options);
        int code = runner.run();
        error = runner.error();
        return code;
    }
};

}  // namespace test
