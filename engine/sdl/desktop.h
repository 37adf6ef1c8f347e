// Running the game with graphics: the desktop window loop, and offscreen graphics for
// headless runs that take screenshots.
//
// Desktop frame: SDL events become input, the engine runs one frame of real time, and the
// picture is drawn and swapped only when it changed, so a still picture costs no GPU work;
// frames are paced by vsync and capped to the screen's target frame rate. While the window
// is minimised the loop waits for events, up to idleWait per frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/screenshot.h"
#include "engine/sdl/sdl_window.h"

namespace eng {

class Engine;
class RenderSystem;
class GlRenderer;

struct DesktopOptions {
    WindowOptions window;
    /// Content folders; the first holding atlases/atlases.json provides the art and font.
    std::vector<std::string> contentRoots;
    /// Longest wait for events per frame while minimised, seconds.
    double idleWait = 0.1;
};

/// Opens the window, sets up rendering, calls `start` (which loads the main scene; false
/// ends the run) and runs frames until the game quits or the window closes. Returns the
/// process exit code; a failure prints one line to stderr saying what failed.
int runDesktop(Engine& e, const DesktopOptions& o, const std::function<bool()>& start);

/// Finds the content folder holding the built art among `roots` (empty if none does).
std::string findArtContent(const std::vector<std::string>& roots);

/// Graphics for a headless run: an offscreen GL context of the run's screen size, the render
/// system and the screenshot taker. Without screenshots no GL is opened at all (the render
/// system still lays out the interface for hit tests).
class HeadlessGraphics {
  public:
    HeadlessGraphics();
    ~HeadlessGraphics();
    /// Adds the render system to `e` and loads the art. Returns false with one line in
    /// `error` when the offscreen context or the content cannot be had.
    bool setUp(Engine& e, int width, int height, const std::vector<std::string>& contentRoots,
               std::vector<ScreenshotRequest> shots, double frameTime, std::string& error);
    /// Call after each frame (the runner's afterFrame).
    void afterFrame(Engine& e);
    /// The run must last at least this long for every shot to be taken, seconds.
    double latestShotTime() const;
    bool allTaken() const;
    const std::vector<std::string>& failures() const;
    RenderSystem& renderSystem() { return *render_; }

  private:
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GlRenderer> gl_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<ScreenshotTaker> taker_;
    Engine* engine_ = nullptr;
};

}  // namespace eng
