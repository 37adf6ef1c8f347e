// A headless run of the game's own build list, in-process, on the runtime the game uses:
// the same systems and types, a silent audio output (or a WAV file) and no window.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_types.h"
#include "engine/audio/headless_audio_output.h"
#include "engine/headless/runner.h"
#include "engine/runtime/runtime.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace test {

struct AppRun {
    std::filesystem::path dir = uniqueTempPath("kc-app");
    eng::RuntimeOptions settings;  // change before run()
    eng::RunOptions options;
    std::unique_ptr<eng::Runtime> runtime;  // made by run()

    explicit AppRun(const std::string& wavPath = {}) {
        std::filesystem::create_directories(dir);
        settings.contentRoots = {KC_BUILD_CONTENT, KC_SOURCE_CONTENT};
        settings.prefsPath = (dir / "prefs.json").string();
        settings.game = std::make_unique<app::AppModule>();
        settings.audioOutput = [wavPath](eng::AudioMixer& mixer) {
            return std::make_unique<eng::HeadlessAudioOutput>(mixer, wavPath);
        };
        options.tracePath = (dir / "trace.jsonl").string();
    }
    ~AppRun() {
        runtime.reset();
        std::filesystem::remove_all(dir);
    }
    int run(std::string& error) {
        runtime = std::make_unique<eng::Runtime>(std::move(settings));
        eng::HeadlessRunner runner(*runtime, options);
        int code = runner.run();
        error = runner.error();
        return code;
    }
};

/// The screen shapes every step script is played at: 16:9, 4:3 and 21:9.
inline constexpr std::pair<int, int> kScreenShapes[] = {{1280, 720}, {960, 720}, {1680, 720}};

/// Plays `script` (a file of content/scripts/) on the build list `buildList` at `width` x
/// `height` and returns its trace, one event a line; a run that does not end well fails the
/// test and returns what was traced.
inline std::vector<eng::Json> playScript(const std::string& buildList, const std::string& script,
                                         int width, int height) {
    AppRun app;
    app.settings.buildList = buildList;
    app.settings.width = width;
    app.settings.height = height;
    app.options.scriptPath = std::string(KC_SOURCE_CONTENT) + "/scripts/" + script;
    std::string error;
    EXPECT_EQ(app.run(error), eng::RunOk) << width << "x" << height << ": " << error;
    std::vector<eng::Json> events;
    std::ifstream in(app.options.tracePath);
    for (std::string l; std::getline(in, l);) events.push_back(eng::Json::parse(l));
    return events;
}

}  // namespace test
