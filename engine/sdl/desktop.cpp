/*
 * Connects a Runtime to SDL and OpenGL, either in a visible window or in a hidden offscreen one
 * for screenshots. runDesktop opens the window and renderer, installs an input source that feeds
 * SDL events to the engine, starts the runtime and then loops over frame, cursor, swap and sleep.
 * HeadlessGraphics has no loop of its own: it attaches an offscreen renderer and takes its
 * pictures from an after-frame observer. In both, the renderer needs the window's GL context and
 * must be detached from the runtime before it is destroyed.
 */
#include "engine/sdl/desktop.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"
#include "engine/sdl/sdl_cursor.h"
#include "engine/sdl/sdl_input.h"

namespace eng {

namespace {

using Clock = std::chrono::steady_clock;

// SDL 2 knows no safe area: the whole drawable is safe unless the options say otherwise.
void updateScreen(Engine& e, SdlWindow& w, const RuntimeOptions& o) {
    Vec2 d = w.drawableSize();
    int pw = int(d.x), ph = int(d.y);
    // A minimised window reports no pixels; the screen keeps a usable size meanwhile.
    if (pw <= 0 || ph <= 0) return;
    // Called every frame, so the screen is resized only when the pixel size really differs.
    if (pw != e.screen.width || ph != e.screen.height) e.screen.resize(pw, ph);
    Vec2 scale = w.pixelScale();
    float dpi = w.dpi();
    // The display's DPI is scaled to drawable pixels: 96 DPI at a pixel scale of 2 gives 192. An
    // unknown DPI stays 0. Because this overwrites the value on each call, the options' overrides
    // have to be applied again afterwards.
    e.screen.dpi = dpi > 0 ? dpi * scale.y : 0;
    applyScreenOverrides(e.screen, o);
}

}  // namespace

int runDesktop(Runtime& rt, const DesktopOptions& o) {
    const auto t0 = Clock::now();
    std::string error;
    RenderSystem* render = rt.render();
    if (!render) {
        std::fprintf(stderr, "kitchen-clock: a window needs the art (the runtime has none)\n");
        return 1;
    }
    auto window = SdlWindow::open(o.window, error);
    if (!window) {
        std::fprintf(stderr, "kitchen-clock: %s\n", error.c_str());
        return 1;
    }
    // Declared after the window, so it is destroyed first, while the GL context still exists.
    auto gl = GlRenderer::create(error);
    if (!gl) {
        std::fprintf(stderr, "kitchen-clock: %s; run with --headless\n", error.c_str());
        return 1;
    }
    Engine& e = rt.engine();
    // Filled in before start(), so the game's services and the main scene already see the locale.
    if (e.app.locale.empty()) e.app.locale = environmentLocale();
    rt.attachRenderer(gl.get());
    updateScreen(e, *window, rt.options());
    e.input.setMousePresent(true);

    SdlInput input;
    bool running = true;
    // The lambda holds references to locals of this function, which is why the source is cleared
    // before returning.
    rt.setInputSource([&](Engine& eng, double) {
        WindowMetrics m;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window->handle(), &ww, &wh);
        m.windowSize = {float(ww), float(wh)};
        m.drawableSize = window->drawableSize();
        // Minimised: nothing is seen, so wait for events (the game still runs, in steps of
        // at most idleWait). Visible still frames keep their pace but are not drawn.
        SDL_Event ev;
        bool gotEvent = false;
        // With the default idleWait of 0.1 the wait lasts at most 100 ms. An event ends it early,
        // and the loop below then drains whatever else is queued.
        if (window->minimized() && o.idleWait > 0)
            gotEvent = SDL_WaitEventTimeout(&ev, int(o.idleWait * 1000)) == 1;
        else
            gotEvent = SDL_PollEvent(&ev) == 1;
        while (gotEvent) {
            SdlInput::Effects fx = input.handle(ev, eng, m);
            // The remaining events are still handled; the false returned at the end makes
            // rt.frame() end the loop.
            if (fx.quit) running = false;
            if (fx.toggleFullscreen) window->toggleFullscreen();
            if (fx.redraw) render->requestRedraw();
            gotEvent = SDL_PollEvent(&ev) == 1;
        }
        // Follows the events, so a resize among them reaches the screen before this frame is laid
        // out and drawn.
        updateScreen(eng, *window, rt.options());
        return running;
    });

    int code = 0;
    if (!rt.start()) {
        std::fprintf(stderr, "kitchen-clock: %s\n", rt.error().c_str());
        code = 1;
    }
    SdlCursor cursor(*render);
    bool first = true;
    // Taken after start(), so loading time is not counted in the first frame's dt.
    auto last = Clock::now();
    while (code == 0) {
        const auto frameStart = Clock::now();
        // Measured from frame start to frame start, so it includes the previous frame's swap and
        // sleep.
        const double dt = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        if (!rt.frame(dt)) break;
        cursor.apply(e.input);
        if (render->presentNeeded() && !window->minimized()) {
            window->swap();
            if (first) {
                first = false;
                // For the developer only: a player's start prints nothing it does not need.
                double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                if (e.app.isEditor)
                    logMessage("first frame presented after " + std::to_string(int(ms)) + " ms");
                e.trace("frame.firstPresented", {{"ms", int(ms)}});
            }
        }
        // Cap to the target frame rate (vsync may be off, or the display faster).
        const int fps = e.screen.targetFrameRate > 0 ? e.screen.targetFrameRate : 60;
        // At 60 frames per second the budget is about 16.7 ms; a frame that took 10 ms sleeps for
        // the other 6.7, and one that took longer does not sleep.
        const auto budget = std::chrono::duration<double>(1.0 / fps);
        const auto spent = Clock::now() - frameStart;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
    // A failed start comes through here too. The runtime outlives this function, so it must keep
    // neither the lambda nor the renderer.
    rt.setInputSource(nullptr);
    rt.attachRenderer(nullptr);
    return code;
}

HeadlessGraphics::HeadlessGraphics() = default;

// The runtime must outlive this object, and must run no frame after it is gone, since the observer
// added in setUp keeps this pointer.
HeadlessGraphics::~HeadlessGraphics() {
    if (rt_) rt_->attachRenderer(nullptr);
    gl_.reset();  // before the context goes
}

bool HeadlessGraphics::setUp(Runtime& rt, std::vector<ScreenshotRequest> shots, double frameTime,
                             std::string& error, bool onDemand) {
    // Nothing is created here, so taker_ stays null and the methods below answer as a run without
    // screenshots.
    if (shots.empty() && !onDemand) return true;
    RenderSystem* render = rt.render();
    if (!render) {
        error = "screenshots need the art (the runtime has none)";
        return false;
    }
    rt_ = &rt;
    WindowOptions wo;
    wo.width = rt.engine().screen.width;
    wo.height = rt.engine().screen.height;
    wo.offscreen = true;
    window_ = SdlWindow::open(wo, error);
    if (!window_) return false;
    gl_ = GlRenderer::create(error);
    if (!gl_) {
        error = "offscreen rendering failed: " + error;
        return false;
    }
    rt.attachRenderer(gl_.get());
    // Made last, so a non-null taker_ means the window and renderer exist as well.
    taker_ = std::make_unique<ScreenshotTaker>(*render, std::move(shots), frameTime);
    taker_->beforeRun();
    rt.addAfterFrame([this](Engine& e) { taker_->afterFrame(e); });
    return true;
}

void HeadlessGraphics::takeNext(const std::string& file) {
    if (taker_ && rt_) taker_->takeNext(file, rt_->engine());
}

void HeadlessGraphics::finish(Engine& e) {
    if (taker_) taker_->finish(e);
}

// Zero asks for no minimum length of the run.
double HeadlessGraphics::latestShotTime() const {
    return taker_ ? taker_->latestTime() : 0;
}

bool HeadlessGraphics::allTaken() const {
    return !taker_ || taker_->done();
}

const std::vector<std::string>& HeadlessGraphics::failures() const {
    // The function returns a reference, so the empty list has to outlive the call.
    static const std::vector<std::string> none;
    return taker_ ? taker_->failures() : none;
}

}  // namespace eng
