// Screenshots at given game times: "--screenshot T:FILE" requests, and the taker that reads
// the drawn frame back after the frame that reaches each time. Needs a GL renderer (an
// offscreen context in headless runs).
#pragma once

#include <string>
#include <vector>

namespace eng {

class Engine;
class RenderSystem;

struct ScreenshotRequest {
    double time = 0;   ///< seconds of unscaled game time since start
    std::string file;  ///< PNG to write
};

/// Parses "T:FILE" (T in seconds, 0 or more). On failure returns false and says why.
bool parseScreenshotRequest(const std::string& text, ScreenshotRequest& out, std::string& error);

class ScreenshotTaker {
public:
    /// `frameTime`: seconds per frame of the run, to know which frame reaches a time.
    ScreenshotTaker(RenderSystem& rs, std::vector<ScreenshotRequest> requests, double frameTime);

    /// Before the run: asks for the first frame to be drawn if a shot is due then.
    void beforeRun();
    /// After each frame: writes the shots whose time the frame reached, and asks for the
    /// next frame to be drawn when another shot falls due in it.
    void afterFrame(Engine& e);

    /// After the run: shots asked for after its end are taken of the last frame.
    void finish(Engine& e);

    /// Keeps the frame that comes next in `file` (the script's shots).
    void takeNext(const std::string& file, const Engine& e);

    bool done() const { return next_ >= requests_.size(); }
    /// The latest requested time (the run must last at least this long).
    double latestTime() const;
    /// Files written so far, and failures (one line each).
    const std::vector<std::string>& written() const { return written_; }
    const std::vector<std::string>& failures() const { return failures_; }

private:
    void take(const ScreenshotRequest& r, Engine& e);

    RenderSystem& rs_;
    std::vector<ScreenshotRequest> requests_;  // by time
    double frameTime_;
    size_t next_ = 0;
    std::vector<std::string> written_, failures_;
};

}  // namespace eng
