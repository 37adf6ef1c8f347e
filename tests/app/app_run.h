// A headless run of the game's own build list, in-process, on the runtime the game uses:
// the same systems and types, a silent audio output (or a WAV file) and no window.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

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

}  // namespace test
