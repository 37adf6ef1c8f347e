// Scripted input for headless runs: a JSON file of steps, played one after the other.
//
//   { "steps": [
//       { "wait": 1.5 },                                   seconds of real time
//       { "waitFrames": 3 },
//       { "waitScene": "end_door", "timeout": 20 },        until that scene is open
//       { "waitActive": "Canvas/Bubble", "timeout": 5 },   until an object is active
//       { "press": [640, 360], "pointer": 0 },             finger 0 at a pixel (origin bottom-left)
//       { "move": { "on": "Door", "offset": [10, 0] } },   the centre of an object's screen
//       rectangle { "release": {}, "pointer": 0 }, { "tap": { "on": "Doorbell" }, "pointer":
//       "mouse" }, { "drag": { "path": [[100, 100], [300, 100]] }, "duration": 0.5, "pointer": 1 },
//       { "key": "space" },  { "keyDown": "a" },  { "keyUp": "a" },
//       { "note": "the dial is wound" }                     written to the trace
//       { "screen": { "dpi": 400, "safeArea": [80, 0, 1200, 720] } }   the screen's density
//       and safe area (pixels) from the next frame on
//       { "shot": "door_open" }                             keep the next frame (--shots)
//   ] }
//
// "pointer" is a finger id or "mouse" (the default). Waits on objects and scenes time out
// after "timeout" seconds (default 10).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/type_info.h"

namespace eng {

class Engine;

/// A pointer target: a pixel, or an object's screen rectangle centre plus an offset.
struct ScriptPoint {
    std::optional<Vec2> pixel;
    std::string object;
    Vec2 offset;
};

struct ScriptStep {
    enum class Kind {
        Wait,
        WaitFrames,
        WaitScene,
        WaitActive,
        Press,
        Move,
        Release,
        Tap,
        Drag,
        Key,
        KeyDown,
        KeyUp,
        Note,
        Screen,
        Shot
    };
    Kind kind = Kind::Wait;
    int line = 0;        // line of the step in the file
    int index = 0;       // position in "steps"
    double seconds = 0;  // wait, drag duration
    double timeout = 10;
    int frames = 0;
    std::string text;                 // scene, object, key or note
    int pointer = -1;                 // finger id; -1 is the mouse
    std::vector<ScriptPoint> points;  // press/move/tap: one; drag: the path
    std::optional<float> dpi;         // screen: the density to report
    std::optional<Rect> safeArea;     // screen: the safe area to report
    std::string from;                 // the script it came from, when played by another
    std::string describe() const;     // "step 3 (line 9)", "tofu.json step 3 (line 9)"
};

/// Parses a script; throws ScriptError naming the line and step on bad input.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
std::vector<ScriptStep> parseScript(const std::string& text, const std::string& fileName);
std::vector<ScriptStep> loadScript(const std::string& path);

/// Plays steps into the engine's input before each frame.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

    enum class Status { Running, Done, Failed };
    /// Feeds input for the coming frame of `dt` seconds; call before Engine::frame.
    Status beforeFrame(Engine& e, float dt);
    const std::string& failure() const { return failure_; }
    /// Receives each "shot" step's name as the step runs: the frame that follows is the one
    /// to keep. Without it a shot is only noted in the trace.
    std::function<void(const std::string&)> onShot;
    size_t currentStep() const { return current_; }

private:
    bool resolve(Engine& e, const ScriptPoint& p, Vec2& out, std::string& why) const;
    void pointerAt(Engine& e, int pointer, Vec2 pos, int phase);  // 0 down, 1 move, 2 up
    void beginStep(Engine& e);

    std::vector<ScriptStep> steps_;
    size_t current_ = 0;
    bool started_ = false;
    double elapsed_ = 0;
    int framesInStep_ = 0;
    std::vector<std::string> keysToRelease_;
    std::map<int, Vec2> last_;  // last position of each pointer
    std::vector<Vec2> path_;    // resolved drag path
    double dragTime_ = 0;
    std::string failure_;
};

}  // namespace eng
