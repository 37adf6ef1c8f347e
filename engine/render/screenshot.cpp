#include "engine/render/screenshot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"

namespace eng {

bool parseScreenshotRequest(const std::string& text, ScreenshotRequest& out, std::string& error) {
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) {
        error = "--screenshot takes TIME:FILE, e.g. 2.5:shot.png";
        return false;
    }
    std::string t = text.substr(0, colon);
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(v) || v < 0) {
        error = "--screenshot: \"" + t + "\" is not a time in seconds (0 or more)";
        return false;
    }
    out.time = v;
    out.file = text.substr(colon + 1);
    return true;
}

ScreenshotTaker::ScreenshotTaker(RenderSystem& rs, std::vector<ScreenshotRequest> requests,
                                 double frameTime)
    : rs_(rs), requests_(std::move(requests)), frameTime_(frameTime > 0 ? frameTime : 1.0 / 60) {
    std::stable_sort(requests_.begin(), requests_.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
}

double ScreenshotTaker::latestTime() const {
    return requests_.empty() ? 0 : requests_.back().time;
}

void ScreenshotTaker::beforeRun() {
    if (!done() && requests_[next_].time <= frameTime_ * 1.0001) rs_.requestRedraw();
}

void ScreenshotTaker::take(const ScreenshotRequest& r, Engine& e) {
    GlRenderer* gl = rs_.renderer();
    if (!gl) {
        failures_.push_back(r.file + ": no renderer to take it with");
        return;
    }
    Bitmap img = gl->readPixels();
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    if (writePng(r.file, img)) {
        written_.push_back(r.file);
        logMessage("screenshot at " + std::to_string(e.time.unscaledTime) + " s: " + r.file);
    } else {
        failures_.push_back(r.file + ": cannot be written");
    }
}

void ScreenshotTaker::takeNext(const std::string& file, const Engine& e) {
    // Due at once: the next frame's afterFrame takes it, and that frame is drawn.
    requests_.insert(requests_.begin() + long(next_), {e.time.unscaledTime, file});
    rs_.requestRedraw();
}

void ScreenshotTaker::afterFrame(Engine& e) {
    // A little slack so a time that equals a frame boundary is taken at that frame.
    const double now = e.time.unscaledTime + frameTime_ * 1e-4;
    while (!done() && requests_[next_].time <= now) take(requests_[next_++], e);
    // The back buffer holds a frame only when it was drawn: ask for the one a shot needs.
    if (!done() && requests_[next_].time <= now + frameTime_) rs_.requestRedraw();
}

void ScreenshotTaker::finish(Engine& e) {
    if (done()) return;
    // The run ended first (its script was shorter): the last frame is what there is to see.
    rs_.requestRedraw();
    rs_.render();
    while (!done()) {
        const ScreenshotRequest& r = requests_[next_++];
        logMessage("screenshot asked for at " + std::to_string(r.time) +
                   " s, after the run's end: taking the last frame");
        take(r, e);
    }
}

}  // namespace eng
