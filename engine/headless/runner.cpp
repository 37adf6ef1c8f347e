/*
 * Drives a Runtime frame by frame without a person at the controls, optionally fed by a script and
 * recorded as one JSON object per line. start() loads the script, opens the trace and starts the
 * runtime; run() then repeats step() until the script ends or fails, the frame limit is reached or
 * the app asks to quit. The script runs inside the frame through the input source, which leaves
 * its result in status_ for step() to return.
 */
#include "engine/headless/runner.h"

#include <cmath>
#include <iostream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/headless/inspect.h"
#include "engine/runtime/runtime.h"

namespace eng {

HeadlessRunner::HeadlessRunner(Runtime& runtime, RunOptions options)
    : rt_(runtime), o_(std::move(options)) {
    rt_.setInputSource([this](Engine& e, double dt) {
        status_ = script_ ? script_->beforeFrame(e, float(dt)) : ScriptPlayer::Status::Running;
        return status_ != ScriptPlayer::Status::Failed;
    });
}

HeadlessRunner::~HeadlessRunner() {
    // The sink and callbacks capture this, so they are detached before the runner goes away.
    if (logSink_) removeLogSink(logSink_);
    Engine& e = rt_.engine();
    e.traceSink = nullptr;
    e.scenes.onSceneEvent = nullptr;
    e.prefs.onWrite = nullptr;
    e.prefs.onWriteText = nullptr;
    rt_.setInputSource(nullptr);
}

Engine& HeadlessRunner::engine() {
    return rt_.engine();
}

void HeadlessRunner::writeTrace(std::string_view event, Json fields) {
    if (!trace_.is_open()) return;
    const Engine& e = rt_.engine();
    Json line = Json::object();
    line["frame"] = e.time.frameCount;
    // Rounded to 0.1 ms, so 0.0166667 is written as 0.0167.
    line["time"] = std::round(e.time.time * 1e4) / 1e4;
    line["event"] = event;
    for (auto& [k, v] : fields.items()) line[k] = v;
    trace_ << line.dump() << '\n';
    trace_.flush();
}

void HeadlessRunner::openTrace() {
    if (o_.tracePath.empty()) return;
    trace_.open(o_.tracePath, std::ios::trunc);
    if (!trace_) {
        // Not fatal: the run goes on, and writeTrace returns early while the file is closed.
        logError("--trace: cannot write " + o_.tracePath);
        return;
    }
    Engine& e = rt_.engine();
    e.traceSink = [this](std::string_view ev, Json f) { writeTrace(ev, std::move(f)); };
    e.scenes.onSceneEvent = [this](const char* ev, const std::string& scene) {
        writeTrace(std::string("scene.") + ev, {{"scene", scene}});
    };
    e.prefs.onWrite = [this](const std::string& key, std::optional<int> v) {
        if (v)
            writeTrace("pref.write", {{"key", key}, {"value", *v}});
        else
            writeTrace("pref.deleteAll", {});
    };
    e.prefs.onWriteText = [this](const std::string& key, const std::string& v) {
        writeTrace("pref.write", {{"key", key}, {"value", v}});
    };
    logSink_ = addLogSink([this](LogLevel l, std::string_view text) {
        writeTrace("log", {{"level", logLevelName(l)}, {"text", text}});
    });
}

int HeadlessRunner::start() {
    if (!o_.scriptPath.empty()) {
        try {
            script_.emplace(loadScript(o_.scriptPath));
            script_->onShot = o_.onShot;
        } catch (const ScriptError& err) {
            error_ = err.what();
            return RunScriptError;
        }
    }
    // Opened before the runtime starts so that events raised during startup are recorded too.
    openTrace();
    if (!rt_.start()) {
        error_ = rt_.error();
        return RunStartFailed;
    }
    return RunOk;
}

ScriptPlayer::Status HeadlessRunner::step() {
    rt_.frame(o_.frameTime);
    if (status_ == ScriptPlayer::Status::Failed) error_ = o_.scriptPath + ": " + script_->failure();
    return status_;
}

int HeadlessRunner::run() {
    if (int code = start(); code != RunOk) return code;
    // A negative seconds means unset: 10 s by default, or 0 for an inspection without a script,
    // which the next line raises to one frame. At a frame time of 0.02, 10 s is 500 frames. A
    // script lifts the limit, even when seconds is given.
    double seconds = o_.seconds >= 0 ? o_.seconds : (o_.inspect && !script_ ? 0 : 10);
    long maxFrames = script_ ? -1 : std::max(1L, std::lround(seconds / o_.frameTime));
    for (long frame = 0;; ++frame) {
        if (maxFrames >= 0 && frame >= maxFrames) break;
        ScriptPlayer::Status st = step();
        if (st == ScriptPlayer::Status::Failed) {
            writeTrace("script.failed", {{"message", error_}});
            return RunStepFailed;
        }
        if (st == ScriptPlayer::Status::Done) break;
        if (rt_.engine().app.quitRequested) break;
    }
    // Reached on every normal end, but not after a failed step, which returns above without a
    // listing or a run.end event.
    if (o_.inspect) printInspect(rt_.engine(), std::cout);
    writeTrace("run.end", {});
    return RunOk;
}

}  // namespace eng
