// Running a runtime in the browser: a WebGL 1 context on the page's canvas for the GLES 2
// renderer, the page's events as input (web_input.h), the canvas's backing store kept at its
// CSS size times devicePixelRatio, and the browser's animation frames driving
// Runtime::frame through emscripten_set_main_loop. main() returns while the game goes on, so
// the runtime is handed over and lives on the heap for as long as the page.
//
// The page hears from the game through optional functions on Module:
//   Module.onFirstFrame(ms)   the first picture is on the canvas (ms since navigation)
//   Module.onLoadError(text)  the game cannot run (no WebGL, bad content)
//   Module.kcTrace            an array: when the page sets one, the engine's trace events
//                             are appended to it as JSON texts (browser tests)
// and may ask it (browser tests, tools) through the exported eng_web_query (see browser.cpp).
#pragma once

#include <memory>
#include <string>

namespace eng {

class Runtime;

struct BrowserOptions {
    std::string canvas = "#canvas";  ///< CSS selector of the canvas
    /// Screen density of one CSS pixel: desktop browsers keep 96 per inch; on phones and
    /// tablets (coarse pointers) a CSS pixel is nearer 1/150 of an inch.
    float desktopCssDpi = 96, touchCssDpi = 150;
    /// Longest frame time handed to the game: a tab that comes back after a while resumes
    /// where it was instead of jumping, seconds.
    double maxFrameTime = 0.1;
};

/// Sets up the canvas, starts `rt` and hands it to the browser's frame loop; returns at once.
/// False when the game cannot run (WebGL missing, a start failure): the page has been told
/// through Module.onLoadError.
bool runBrowser(std::unique_ptr<Runtime> rt, const BrowserOptions& o);

}  // namespace eng
