/*
 * Turns the JSON text of a script into a flat list of steps and feeds those steps to the engine's
 * input and screen, one call per frame. Parsing checks shapes and ranges up front and throws
 * ScriptError on the first bad step, so the playing code can index points and path segments
 * without testing them again. Playing is a state machine: beforeFrame works on the step at
 * current_ until it finishes or uses up the frame, with started_, elapsed_ and framesInStep_
 * holding the progress inside that step. It has to run before the frame it feeds, with that
 * frame's length.
 */
#include "engine/headless/script.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/json_read.h"

namespace eng {

namespace {

/// Line numbers of the elements of the top-level "steps" array, found by a small scan of
/// the text (the JSON parser does not keep positions).
std::vector<int> stepLines(const std::string& text) {
    std::vector<int> lines;
    size_t at = text.find("\"steps\"");
    if (at == std::string::npos) return lines;
    at = text.find('[', at);
    if (at == std::string::npos) return lines;
    int line = 1;
    for (size_t i = 0; i < at; ++i) line += text[i] == '\n';
    int depth = 0;
    bool inString = false, expectElement = true;
    for (size_t i = at + 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') ++line;
        if (inString) {
            // An escaped character is skipped whole, so a \" does not end the string and the
            // brackets and commas after it are still taken as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            // The inner loop stops on the newline and the for loop then steps over it, so it has
            // to be counted here. The check comes after the string branch, so a // inside a string
            // is no comment.
            ++line;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        // The first character of an element at depth 0 marks its line; only a comma at depth 0
        // arms the flag again. An empty array, or a comma right before the closing bracket,
        // records nothing.
        if (depth == 0 && expectElement && c != ']') {
            lines.push_back(line);
            expectElement = false;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']') {
            // At depth 0 a closing bracket is the end of "steps" itself; whatever follows it in
            // the file is not scanned.
            if (depth == 0) break;
            --depth;
        } else if (c == ',' && depth == 0)
            expectElement = true;
    }
    return lines;
}

// A script drives a run of minutes; a wait beyond a day is a typing slip, and an endless
// one would hang the run (and the tests that play it).
constexpr double kMaxSeconds = 24 * 60 * 60;
// 86400 seconds at 60 frames each: 5,184,000, well inside an int.
constexpr int kMaxFrames = int(kMaxSeconds) * 60;
const std::string kUpToADay = " and at most 86400 (a day)";
constexpr int kMaxFingers = 32;

// The range test is written as a negated "inside", so a NaN fails it too. `out` keeps its old
// value, such as a step's default, when this returns false.
bool seconds(const Json& j, double& out) {
    if (!j.is_number() || !(j.get<double>() >= 0 && j.get<double>() <= kMaxSeconds)) return false;
    out = j.get<double>();
    return true;
}

// A pixel coordinate well beyond any screen, yet far from float's end.
bool pixelIn(const Json& j, float& out) {
    // The check is made on the double, before narrowing to float, so a huge number is refused
    // instead of overflowing in the conversion.
    if (!j.is_number() || !(std::fabs(j.get<double>()) <= 1e6)) return false;
    out = j.get<float>();
    return true;
}

// Being noreturn lets callers such as parsePoint end on it without a return value.
[[noreturn]] void fail(const std::string& file, const ScriptStep& s, const std::string& what) {
    throw ScriptError(file + ": " + s.describe() + ": " + what);
}

// Fills either `pixel` or `object`, and resolve() picks its way by whether `pixel` is set. An
// array that is not two numbers in range matches neither form and ends at the last fail().
ScriptPoint parsePoint(const std::string& file, const ScriptStep& s, const Json& j) {
    ScriptPoint p;
    Vec2 px;
    if (j.is_array() && j.size() == 2 && pixelIn(j[0], px.x) && pixelIn(j[1], px.y)) {
        p.pixel = px;
        return p;
    }
    if (j.is_object() && j.contains("on") && j["on"].is_string()) {
        p.object = j["on"].get<std::string>();
        if (j.contains("offset")) {
            const Json& o = j["offset"];
            if (!o.is_array() || o.size() != 2 || !pixelIn(o[0], p.offset.x) ||
                !pixelIn(o[1], p.offset.y))
                fail(file, s, "\"offset\" must be [dx, dy] in pixels");
        }
        // Stray keys are refused so that a misspelt "offset" is reported instead of quietly aiming
        // at the centre.
        for (auto& [k, v] : j.items())
            if (k != "on" && k != "offset")
                fail(file, s, "unknown key \"" + k + "\" in a point (on, offset)");
        return p;
    }
    fail(file, s, "a point is [x, y] in pixels or { \"on\": \"Object\", \"offset\": [dx, dy] }");
}

// { "dpi": N, "safeArea": [x, y, w, h] }: either or both.
void parseScreen(const std::string& file, ScriptStep& s, const Json& v) {
    const std::string expected =
        "\"screen\" takes { \"dpi\": N, \"safeArea\": [x, y, w, h] } (either or both)";
    if (!v.is_object() || v.empty()) fail(file, s, expected);
    for (auto& [k, x] : v.items()) {
        if (k == "dpi") {
            if (!x.is_number() || !(x.get<double>() >= 0 && x.get<double>() <= 10000))
                fail(file, s, "\"dpi\" takes dots per inch from 0 to 10000");
            s.dpi = x.get<float>();
        } else if (k == "safeArea") {
            // Read into a local first, so the step gets a safe area only once all four numbers
            // have passed. x and y may be negative, width and height may not.
            Rect r;
            if (!x.is_array() || x.size() != 4 || !pixelIn(x[0], r.x) || !pixelIn(x[1], r.y) ||
                !pixelIn(x[2], r.w) || !pixelIn(x[3], r.h) || r.w < 0 || r.h < 0)
                fail(file, s, "\"safeArea\" takes [x, y, width, height] in pixels");
            s.safeArea = r;
        } else {
            fail(file, s, "unknown key \"" + k + "\"; " + expected);
        }
    }
}

// Used both ways: the parser looks up a kind by name, and beginStep searches for the name of a
// kind to write in the trace. A new action needs an entry here, a case in parseScriptAt and one in
// beforeFrame. "play" is absent because it is replaced by other steps while parsing and has no
// kind.
const std::map<std::string, ScriptStep::Kind>& actions() {
    using K = ScriptStep::Kind;
    static const std::map<std::string, K> a = {{"wait", K::Wait},
                                               {"waitFrames", K::WaitFrames},
                                               {"waitScene", K::WaitScene},
                                               {"waitActive", K::WaitActive},
                                               {"press", K::Press},
                                               {"move", K::Move},
                                               {"release", K::Release},
                                               {"tap", K::Tap},
                                               {"drag", K::Drag},
                                               {"key", K::Key},
                                               {"keyDown", K::KeyDown},
                                               {"keyUp", K::KeyUp},
                                               {"note", K::Note},
                                               {"screen", K::Screen},
                                               {"shot", K::Shot}};
    return a;
}

}  // namespace

std::string ScriptStep::describe() const {
    // `index` counts from 0 and is shown from 1, the same number beginStep puts in the trace.
    return (from.empty() ? "" : from + " ") + "step " + std::to_string(index + 1) +
           (line > 0 ? " (line " + std::to_string(line) + ")" : "");
}

namespace {

// Scripts played by others, nested at most this deep: a script that plays itself stops here.
constexpr int kMaxPlayDepth = 4;

// Declared ahead because the two functions call each other: parseScriptAt meets a "play" step and
// playedSteps parses the script it names.
std::vector<ScriptStep> parseScriptAt(const std::string& text, const std::string& file, int depth);

// { "play": "tofu.json" }: the steps of a script beside this one, in its place. Only a plain
// file name is taken, so a script reaches no file outside its own folder.
std::vector<ScriptStep> playedSteps(const std::string& file, const ScriptStep& s, const Json& v,
                                    int depth) {
    // A value that is not a string becomes an empty name and fails the length test below, which
    // asks for at least one character before ".json".
    const std::string name = v.is_string() ? v.get<std::string>() : std::string();
    if (name.size() < 6 || name.substr(name.size() - 5) != ".json" ||
        name.find_first_not_of(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.") !=
            std::string::npos ||
        name[0] == '.')
        fail(file, s, "\"play\" takes the file name of a script in the same folder (NAME.json)");
    // The script given to parseScript has depth 0 and each "play" adds one, so files at depths 1
    // to 4 are read and a "play" inside the one at depth 4 is refused.
    if (depth >= kMaxPlayDepth)
        fail(file, s, "\"play\" nests scripts at most " + std::to_string(kMaxPlayDepth) + " deep");
    const std::string path = (std::filesystem::path(file).parent_path() / name).string();
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(file, s, "\"play\": cannot read " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::vector<ScriptStep> steps = parseScriptAt(ss.str(), path, depth + 1);
    // Steps that came from a deeper script already carry its name and keep it, since their index
    // and line refer to that file.
    for (ScriptStep& step : steps)
        if (step.from.empty()) step.from = name;
    return steps;
}

}  // namespace

std::vector<ScriptStep> parseScript(const std::string& text, const std::string& file) {
    return parseScriptAt(text, file, 0);
}

namespace {

std::vector<ScriptStep> parseScriptAt(const std::string& text, const std::string& file, int depth) {
    Json root;
    try {
        // A parse failure is rethrown as ScriptError, so malformed JSON and bad steps reach the
        // caller as the same type.
        root = parseJson(text, file);
    } catch (const DataError& e) {
        throw ScriptError(file + ": not " + e.expected());
    }
    if (!root.is_object() || !root.contains("steps") || !root["steps"].is_array())
        throw ScriptError(file + ": a script is { \"steps\": [ ... ] }");
    std::vector<int> lines = stepLines(text);
    std::vector<ScriptStep> steps;
    const Json& list = root["steps"];
    for (size_t i = 0; i < list.size(); ++i) {
        ScriptStep s;
        // The position in this file's own array, not in the returned list. With "play" as the
        // second of three steps and two steps in the played script, the list holds indexes 0, 0,
        // 1, 2.
        s.index = int(i);
        s.line = i < lines.size() ? lines[i] : 0;
        const Json& j = list[i];
        if (!j.is_object()) fail(file, s, "a step is an object such as { \"wait\": 1 }");
        std::string action;
        for (auto& [k, v] : j.items()) {
            // These keys qualify an action and do not count as one. Of the remaining keys exactly
            // one must be present, and it names the action.
            if (k == "pointer" || k == "timeout" || k == "duration") continue;
            if (k != "play" && !actions().count(k)) fail(file, s, "unknown action \"" + k + "\"");
            if (!action.empty())
                fail(file, s, "one action per step (\"" + action + "\" and \"" + k + "\")");
            action = k;
        }
        if (action.empty()) fail(file, s, "no action");
        if (action == "play") {
            // The played steps are spliced in where "play" stood, so the player sees one flat list
            // and knows nothing of nesting.
            for (ScriptStep& played : playedSteps(file, s, j[action], depth))
                steps.push_back(std::move(played));
            continue;
        }
        s.kind = actions().at(action);
        const Json& v = j[action];
        if (j.contains("pointer")) {
            const Json& p = j["pointer"];
            bool mouse = p.is_string() && p == "mouse";
            if (mouse) s.pointer = -1;
            // integerIn writes the id straight into the step, and the range check then limits it
            // to 0 to 31. The mouse is -1, so a negative number in the script must not get through
            // as a finger.
            if (!mouse && !(integerIn(p, s.pointer) && s.pointer >= 0 && s.pointer < kMaxFingers))
                fail(file, s,
                     "\"pointer\" is a finger id (0 to " + std::to_string(kMaxFingers - 1) +
                         ") or \"mouse\"");
        }
        if (j.contains("timeout")) {
            // seconds() lets 0 pass, hence the extra test.
            if (!seconds(j["timeout"], s.timeout) || s.timeout <= 0)
                fail(file, s, "\"timeout\" is seconds > 0" + kUpToADay);
        }
        using K = ScriptStep::Kind;
        switch (s.kind) {
            case K::Wait:
                if (!seconds(v, s.seconds))
                    fail(file, s, "\"wait\" takes seconds >= 0" + kUpToADay);
                break;
            case K::WaitFrames:
                if (!integerIn(v, s.frames) || s.frames < 0 || s.frames > kMaxFrames)
                    fail(file, s,
                         "\"waitFrames\" takes a count from 0 to " + std::to_string(kMaxFrames) +
                             " (a day)");
                break;
            case K::WaitScene:
            case K::WaitActive:
            case K::Key:
            case K::KeyDown:
            case K::KeyUp:
            case K::Note:
                if (!v.is_string() || v.get<std::string>().empty())
                    fail(file, s, "\"" + action + "\" takes a name");
                s.text = v.get<std::string>();
                break;
            case K::Press:
            case K::Move:
            case K::Tap:
                s.points.push_back(parsePoint(file, s, v));
                break;
            // The value is not looked at: the place of the release comes from where the pointer
            // was last put.
            case K::Release:
                break;
            case K::Screen:
                parseScreen(file, s, v);
                break;
            case K::Shot:
                // The name becomes a file name: letters, digits, "_" and "-" only, so a
                // script cannot write outside the folder it was given.
                if (!v.is_string() || v.get<std::string>().empty() ||
                    v.get<std::string>().size() > 64 ||
                    v.get<std::string>().find_first_not_of(
                        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") !=
                        std::string::npos)
                    fail(file, s,
                         "\"shot\" takes a name of letters, digits, \"_\" and \"-\" (up to 64)");
                s.text = v.get<std::string>();
                break;
            case K::Drag: {
                // Two points are the least that make a segment; the player computes path_.size() -
                // 2, which would wrap around for a shorter path.
                if (!v.is_object() || !v.contains("path") || !v["path"].is_array() ||
                    v["path"].size() < 2)
                    fail(
                        file, s,
                        "\"drag\" takes { \"path\": [point, point, ...] } with two points or more");
                for (auto& p : v["path"]) s.points.push_back(parsePoint(file, s, p));
                if (!j.contains("duration") || !seconds(j["duration"], s.seconds))
                    fail(file, s, "\"drag\" needs \"duration\" in seconds >= 0" + kUpToADay);
                break;
            }
        }
        steps.push_back(std::move(s));
    }
    return steps;
}

}  // namespace

std::vector<ScriptStep> loadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(path + ": cannot read the script");
    std::stringstream ss;
    ss << in.rdbuf();
    // The path goes along as the file name, for messages and because "play" looks for its script
    // in that path's folder.
    return parseScript(ss.str(), path);
}

// --- playing ---------------------------------------------------------------------------------

bool ScriptPlayer::resolve(Engine& e, const ScriptPoint& p, Vec2& out, std::string& why) const {
    // An object target is looked up anew on each call, so it is aimed at where it is in this
    // frame. A rectangle at x 100 and 40 wide with an offset of 10 gives x = 130. On failure `why`
    // holds the text for a timeout message and `out` is untouched.
    if (p.pixel) {
        out = *p.pixel;
        return true;
    }
    GameObject* o = e.find(p.object);
    if (!o) {
        why = "no active object \"" + p.object + "\"";
        return false;
    }
    auto r = e.screenRectOf(*o);
    if (!r) {
        why = "object \"" + p.object + "\" has no collider or renderer on screen";
        return false;
    }
    out = Vec2{r->x + r->w / 2, r->y + r->h / 2} + p.offset;
    return true;
}

void ScriptPlayer::pointerAt(Engine& e, int pointer, Vec2 pos, int phase) {
    if (pointer < 0) {
        e.input.setMousePresent(true);
        // The move goes first so that a press or release happens at the new position, not at the
        // previous one.
        e.input.mouseMove(pos);
        if (phase == 0) e.input.mouseButtonEvent(0, true);
        if (phase == 2) e.input.mouseButtonEvent(0, false);
        return;
    }
    e.input.touchEvent(pointer,
                       phase == 0   ? TouchPhase::Began
                       : phase == 1 ? TouchPhase::Moved
                                    : TouchPhase::Ended,
                       pos);
}

// Resets the counters shared by all kinds of step and writes the trace entry. It runs once per
// step, however many frames the step then takes.
void ScriptPlayer::beginStep(Engine& e) {
    elapsed_ = 0;
    framesInStep_ = 0;
    started_ = true;
    const ScriptStep& s = steps_[current_];
    Json f{{"step", s.index + 1}, {"line", s.line}};
    for (auto& [name, kind] : actions())
        if (kind == s.kind) f["action"] = name;
    if (!s.text.empty()) f["text"] = s.text;
    e.trace("script.step", f);
}

ScriptPlayer::Status ScriptPlayer::beforeFrame(Engine& e, float dt) {
    // Lets go of keys pressed by "key" steps in the previous call, so each is down for one frame.
    // It stands before the loop so that a key pressed by the last step is released too, and so
    // that two "key" steps in a row for one key give two presses.
    for (auto& k : keysToRelease_) e.input.keyEvent(k, false);
    keysToRelease_.clear();
    using K = ScriptStep::Kind;
    // `continue` goes on to the following step within the same frame, while returning Running
    // hands the frame to the engine. Notes, screen changes, shots and waits already met therefore
    // cost no frame.
    while (current_ < steps_.size()) {
        if (!started_) beginStep(e);
        const ScriptStep& s = steps_[current_];
        // Clearing started_ makes the next pass call beginStep. `s` still refers to the step just
        // finished, as steps_ itself does not change.
        auto next = [&] {
            ++current_;
            started_ = false;
        };
        // Counts waiting time as well as testing it, so it may be called only once per frame. With
        // a timeout of 1 and frames of 0.25 s, four calls wait and the fifth sets failure_ and
        // returns true.
        auto timedOut = [&](const std::string& what) {
            if (elapsed_ < s.timeout) {
                elapsed_ += dt;
                return false;
            }
            std::ostringstream msg;
            msg << s.describe() << ": " << what << " (gave up after " << s.timeout << " s)";
            failure_ = msg.str();
            return true;
        };
        Vec2 pos;
        std::string why;
        switch (s.kind) {
            case K::Wait:
                // The small margin keeps rounding in the summed frame times from adding a frame. A
                // wait of 0.5 at 0.25 s per frame lets two frames pass and moves on in the third
                // call; a wait of 0 takes none.
                if (elapsed_ + 1e-9 >= s.seconds) {
                    next();
                    continue;
                }
                elapsed_ += dt;
                return Status::Running;
            case K::WaitFrames:
                if (framesInStep_ >= s.frames) {
                    next();
                    continue;
                }
                ++framesInStep_;
                return Status::Running;
            case K::WaitScene: {
                Scene* sc = e.scenes.sceneByName(s.text);
                if (sc && sc->isLoaded()) {
                    next();
                    continue;
                }
                if (timedOut("scene \"" + s.text + "\" did not open")) return Status::Failed;
                return Status::Running;
            }
            case K::WaitActive:
                if (e.find(s.text)) {
                    next();
                    continue;
                }
                if (timedOut("object \"" + s.text + "\" did not become active"))
                    return Status::Failed;
                return Status::Running;
            case K::Press:
            case K::Move:
                // A target that is not there yet is waited for, up to the step's timeout, rather
                // than failing at once.
                if (!resolve(e, s.points[0], pos, why))
                    return timedOut(why) ? Status::Failed : Status::Running;
                pointerAt(e, s.pointer, pos, s.kind == K::Press ? 0 : 1);
                last_[s.pointer] = pos;
                next();
                return Status::Running;
            case K::Release:
                pointerAt(e, s.pointer, last_.count(s.pointer) ? last_[s.pointer] : Vec2{}, 2);
                next();
                return Status::Running;
            case K::Tap:
                // A tap spans two frames, down and then up, so the engine runs a frame with the
                // pointer held. framesInStep_ stays 0 until the target is found. The release uses
                // the remembered position, so it works even if the object has moved or gone.
                if (framesInStep_ == 0) {
                    if (!resolve(e, s.points[0], pos, why))
                        return timedOut(why) ? Status::Failed : Status::Running;
                    pointerAt(e, s.pointer, pos, 0);
                    last_[s.pointer] = pos;
                    ++framesInStep_;
                    return Status::Running;
                }
                pointerAt(e, s.pointer, last_[s.pointer], 2);
                next();
                return Status::Running;
            case K::Drag: {
                if (framesInStep_ == 0) {
                    // The whole path is resolved before the pointer goes down; if one point is
                    // missing, nothing is pressed and the next frame starts over with an empty
                    // path.
                    path_.clear();
                    for (auto& p : s.points) {
                        if (!resolve(e, p, pos, why))
                            return timedOut(why) ? Status::Failed : Status::Running;
                        path_.push_back(pos);
                    }
                    pointerAt(e, s.pointer, path_[0], 0);
                    last_[s.pointer] = path_[0];
                    ++framesInStep_;
                    // Kept apart from elapsed_, which may already hold time spent waiting for the
                    // targets.
                    dragTime_ = 0;
                    return Status::Running;
                }
                // The release gets a frame of its own after the last move. A drag of 0.5 s at 0.25
                // s per frame takes four: down, halfway, end, up. With a duration of 0 the release
                // follows the press directly.
                if (dragTime_ >= s.seconds) {
                    pointerAt(e, s.pointer, path_.back(), 2);
                    next();
                    return Status::Running;
                }
                dragTime_ += dt;
                double t = s.seconds > 0 ? std::min(1.0, dragTime_ / s.seconds) : 1.0;
                double along = t * double(path_.size() - 1);
                // Each segment gets an equal share of the time, whatever its length. With three
                // points, t = 0.75 gives along = 1.5: halfway through the second segment. At t = 1
                // along is 2, and the clamp keeps seg at 1 with a blend of 1, so path_[seg + 1]
                // stays in range.
                size_t seg = std::min(size_t(along), path_.size() - 2);
                pos = lerp(path_[seg], path_[seg + 1], float(along - double(seg)));
                pointerAt(e, s.pointer, pos, 1);
                last_[s.pointer] = pos;
                ++framesInStep_;
                return Status::Running;
            }
            case K::Key:
                e.input.keyEvent(s.text, true);
                keysToRelease_.push_back(s.text);
                next();
                return Status::Running;
            case K::KeyDown:
            case K::KeyUp:
                // Unlike "key", nothing is queued for release: a key put down here stays down
                // until a "keyUp" step names it.
                e.input.keyEvent(s.text, s.kind == K::KeyDown);
                next();
                return Status::Running;
            case K::Note:
                e.trace("script.note", {{"text", s.text}});
                next();
                continue;
            case K::Screen:
                // Only the values the step gave are written, so a step with just "dpi" leaves the
                // safe area as it was.
                if (s.dpi) e.screen.dpi = *s.dpi;
                if (s.safeArea) e.screen.safeArea = *s.safeArea;
                next();
                continue;
            case K::Shot:
                e.trace("script.shot", {{"name", s.text}});
                // Calling an empty std::function would throw, and the callback is optional.
                if (onShot) onShot(s.text);
                next();
                continue;
        }
    }
    // Reached with no steps left, and at once for an empty script; further calls return Done
    // again.
    return Status::Done;
}

}  // namespace eng
