#include "engine/headless/runner.h"

#include <cmath>
#include <iostream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/headless/inspect.h"

namespace eng {

std::vector<std::string> readBuildList(Engine& e, const std::string& path) {
    Json j = e.assets.readJson(path);
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array() || j["scenes"].empty())
        throw DataError(path, "/scenes", "a non-empty list of scene files");
    std::vector<std::string> scenes;
    for (size_t i = 0; i < j["scenes"].size(); ++i) {
        const Json& s = j["scenes"][i];
        if (!s.is_string()) throw DataError(path, "/scenes/" + std::to_string(i), "a scene file path");
        if (e.assets.resolve(s.get<std::string>()).empty())
            throw DataError(path, "/scenes/" + std::to_string(i), "an existing scene file, not \"" + s.get<std::string>() + "\"");
        scenes.push_back(s.get<std::string>());
    }
    return scenes;
}

HeadlessRunner::HeadlessRunner(Engine& e, RunOptions options) : e_(e), o_(std::move(options)) {}

HeadlessRunner::~HeadlessRunner() {
    if (logSink_) removeLogSink(logSink_);
    e_.traceSink = nullptr;
    e_.scenes.onSceneEvent = nullptr;
    e_.prefs.onWrite = nullptr;
}

void HeadlessRunner::writeTrace(std::string_view event, Json fields) {
    if (!trace_.is_open()) return;
    Json line = Json::object();
    line["frame"] = e_.time.frameCount;
    line["time"] = std::round(e_.time.time * 1e4) / 1e4;
    line["event"] = event;
    for (auto& [k, v] : fields.items()) line[k] = v;
    trace_ << line.dump() << '\n';
    trace_.flush();
}

void HeadlessRunner::openTrace() {
    if (o_.tracePath.empty()) return;
    trace_.open(o_.tracePath, std::ios::trunc);
    if (!trace_) {
        logError("--trace: cannot write " + o_.tracePath);
        return;
    }
    e_.traceSink = [this](std::string_view ev, Json f) { writeTrace(ev, std::move(f)); };
    e_.scenes.onSceneEvent = [this](const char* ev, const std::string& scene) {
        writeTrace(std::string("scene.") + ev, {{"scene", scene}});
    };
    e_.prefs.onWrite = [this](const std::string& key, std::optional<int> v) {
        if (v) writeTrace("pref.write", {{"key", key}, {"value", *v}});
        else writeTrace("pref.deleteAll", {});
    };
    logSink_ = addLogSink([this](LogLevel l, std::string_view text) {
        writeTrace("log", {{"level", logLevelName(l)}, {"text", text}});
    });
}

int HeadlessRunner::start() {
    e_.random.setSeed(o_.seed);
    e_.screen.resize(o_.width, o_.height);
    e_.app.isEditor = o_.editor;
    std::vector<std::filesystem::path> roots(o_.contentRoots.begin(), o_.contentRoots.end());
    e_.assets.setRoots(roots);
    e_.prefs.setStorage(std::make_unique<FilePreferenceStorage>(o_.prefsPath.empty() ? defaultPreferencePath() : o_.prefsPath));
    if (!o_.scriptPath.empty()) {
        try {
            script_.emplace(loadScript(o_.scriptPath));
        } catch (const ScriptError& err) {
            error_ = err.what();
            return RunScriptError;
        }
    }
    openTrace();
    try {
        e_.scenes.setBuildList(readBuildList(e_, o_.buildList));
    } catch (const DataError& err) {
        error_ = err.what();
        return RunStartFailed;
    }
    if (!e_.scenes.loadMainScene()) {
        error_ = "the main scene did not load (see the errors above)";
        return RunStartFailed;
    }
    return RunOk;
}

ScriptPlayer::Status HeadlessRunner::step() {
    float dt = float(o_.frameTime);
    e_.input.beginFrame();
    ScriptPlayer::Status st = script_ ? script_->beforeFrame(e_, dt) : ScriptPlayer::Status::Running;
    if (st == ScriptPlayer::Status::Failed) {
        error_ = o_.scriptPath + ": " + script_->failure();
        return st;
    }
    e_.frame(dt);
    if (afterFrame) afterFrame(e_);
    return st;
}

int HeadlessRunner::run() {
    if (int code = start(); code != RunOk) return code;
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
        if (e_.app.quitRequested) break;
    }
    if (o_.inspect) printInspect(e_, std::cout);
    writeTrace("run.end", {});
    return RunOk;
}

}  // namespace eng
