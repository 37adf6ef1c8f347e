// The headless runner: a runtime played with a fixed frame time and scripted input, writing
// a trace of JSON lines. The kitchen-clock executable uses it for --headless; tests drive it
// in-process. The seed, the screen size and the build list are the runtime's options.
#pragma once

#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/headless/script.h"

namespace eng {

class Engine;
class Runtime;

struct RunOptions {
    std::string scriptPath;  // empty: no script
    std::string tracePath;   // empty: no trace
    bool inspect = false;    // print the scenes after the first frame, or at the script's end
    double frameTime = 1.0 / 60;
    /// Run length without a script (with one, the script decides); < 0 picks the default.
    double seconds = -1;
    /// Called with each "shot" step's name (see ScriptPlayer::onShot).
    std::function<void(const std::string&)> onShot;
};

/// Exit codes of a run.
enum RunResult : int { RunOk = 0, RunStartFailed = 1, RunScriptError = 2, RunStepFailed = 3 };

class HeadlessRunner {
public:
    /// Takes over the runtime's input source; `runtime` must outlive the runner.
    HeadlessRunner(Runtime& runtime, RunOptions options);
    ~HeadlessRunner();

    /// Loads the script, opens the trace and starts the runtime. Returns RunOk or the code.
    int start();
    /// One frame of the runtime, its input from the script.
    ScriptPlayer::Status step();
    /// start() and frames until the script ends (or the run length passes).
    int run();

    const std::string& error() const { return error_; }
    Engine& engine();

private:
    void openTrace();
    void writeTrace(std::string_view event, Json fields);

    Runtime& rt_;
    RunOptions o_;
    std::optional<ScriptPlayer> script_;
    ScriptPlayer::Status status_ = ScriptPlayer::Status::Running;
    std::ofstream trace_;
    int logSink_ = 0;
    std::string error_;
};

}  // namespace eng
