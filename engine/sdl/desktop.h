// Running a runtime with graphics: the desktop window loop, and offscreen graphics for
// headless runs that take screenshots.
//
// Desktop frame: SDL events become the runtime's input, the runtime runs one frame of real
// time, and the picture is swapped only when it changed, so a still picture costs no GPU
// work; frames are paced by vsync and capped to the screen's target frame rate. While the
// window is minimised the loop waits for events, up to idleWait per frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/screenshot.h"
#include "engine/sdl/sdl_window.h"

namespace eng {

class Engine;
class Runtime;
class GlRenderer;

struct DesktopOptions {
    WindowOptions window;
    /// Longest wait for events per frame while minimised, seconds.
    double idleWait = 0.1;
};

/// Opens the window, attaches its renderer to `rt`, starts it and runs frames until the
/// game quits or the window closes. Returns the process exit code; a failure prints one
/// line to stderr saying what failed.
int runDesktop(Runtime& rt, const DesktopOptions& o);

/// Screenshots of a headless run: an offscreen GL context of the run's screen size attached
/// to the runtime, and the screenshot taker after each frame. Without requests no GL is
/// opened at all.
class HeadlessGraphics {
public:
    HeadlessGraphics();
    ~HeadlessGraphics();
    /// Call before the runtime starts. False with one line in `error` when the offscreen
    /// context cannot be had.
    /// `onDemand`: a context even without timed requests, for takeNext.
    bool setUp(Runtime& rt, std::vector<ScreenshotRequest> shots, double frameTime,
               std::string& error, bool onDemand = false);
    /// Keeps the next frame in `file`; ignored unless set up with a context.
    void takeNext(const std::string& file);
    /// After the run: shots asked for after its end are taken of the last frame.
    void finish(Engine& e);
    /// The run must last at least this long for every shot to fall in it, seconds.
    double latestShotTime() const;
    bool allTaken() const;
    const std::vector<std::string>& failures() const;

private:
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GlRenderer> gl_;
    std::unique_ptr<ScreenshotTaker> taker_;
    Runtime* rt_ = nullptr;
};

}  // namespace eng
