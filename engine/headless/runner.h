// The headless runner: the build list played with a fixed frame time, a seeded random
// generator and scripted input, writing a trace of JSON lines. The kitchen-clock executable
// uses it for --headless; tests drive it in-process.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/headless/script.h"

namespace eng {

class Engine;

struct RunOptions {
    /// Content folders searched in order (generated content first, then the sources).
    std::vector<std::string> contentRoots;
    /// Content-relative build list: { "scenes": ["scenes/main.json", ...] }.
    std::string buildList = "build.json";
    std::string scriptPath;   // empty: no script
    std::string tracePath;    // empty: no trace
    bool inspect = false;     // print the scenes after the first frame, or at the script's end
    double frameTime = 1.0 / 60;
    uint64_t seed = 1;
    /// Run length without a script (with one, the script decides); < 0 picks the default.
    double seconds = -1;
    int width = 1280, height = 720;
    bool editor = false;
    std::string prefsPath;    // empty: the user's data folder
};

/// Exit codes of a run.
enum RunResult : int { RunOk = 0, RunStartFailed = 1, RunScriptError = 2, RunStepFailed = 3 };

/// Reads a build list file; DataError on bad content.
std::vector<std::string> readBuildList(Engine& e, const std::string& path);

class HeadlessRunner {
public:
    HeadlessRunner(Engine& e, RunOptions options);
    ~HeadlessRunner();

    /// Sets up the engine, loads the script and the main scene. Returns RunOk or the code.
    int start();
    /// One frame: script input, then Engine::frame.
    ScriptPlayer::Status step();
    /// start() and frames until the script ends (or the run length passes).
    int run();

    /// Called after each frame (screenshots hook in here).
    std::function<void(Engine&)> afterFrame;
    const std::string& error() const { return error_; }
    Engine& engine() { return e_; }

private:
    void openTrace();
    void writeTrace(std::string_view event, Json fields);

    Engine& e_;
    RunOptions o_;
    std::optional<ScriptPlayer> script_;
    std::ofstream trace_;
    int logSink_ = 0;
    std::string error_;
};

}  // namespace eng
