#include "engine/sdl/desktop.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/sdl/sdl_cursor.h"
#include "engine/sdl/sdl_input.h"

namespace eng {

std::string findArtContent(const std::vector<std::string>& roots) {
    for (const std::string& r : roots)
        if (std::filesystem::exists(std::filesystem::path(r) / "atlases" / "atlases.json"))
            return r;
    return {};
}

namespace {

using Clock = std::chrono::steady_clock;

void updateScreen(Engine& e, SdlWindow& w) {
    Vec2 d = w.drawableSize();
    int pw = int(d.x), ph = int(d.y);
    // A minimised window reports no pixels; the screen keeps a usable size meanwhile.
    if (pw <= 0 || ph <= 0) return;
    if (pw != e.screen.width || ph != e.screen.height) e.screen.resize(pw, ph);
    Vec2 scale = w.pixelScale();
    float dpi = w.dpi();
    e.screen.dpi = dpi > 0 ? dpi * scale.y : 0;
}

bool loadArt(RenderSystem& rs, const std::vector<std::string>& roots, std::string& error) {
    std::string dir = findArtContent(roots);
    if (dir.empty()) dir = RenderSystem::builtContentDir();
    try {
        rs.loadContent(dir);
    } catch (const DataError& ex) {
        error = ex.what();
        return false;
    }
    return true;
}

}  // namespace

int runDesktop(Engine& e, const DesktopOptions& o, const std::function<bool()>& start) {
    const auto t0 = Clock::now();
    std::string error;
    RenderSystem render;
    std::string artDir = findArtContent(o.contentRoots);
    if (artDir.empty()) artDir = RenderSystem::builtContentDir();
    render.prefetchContent(artDir);  // decodes while the window opens
    auto window = SdlWindow::open(o.window, error);
    if (!window) {
        std::fprintf(stderr, "kitchen-clock: %s\n", error.c_str());
        return 1;
    }
    auto gl = GlRenderer::create(error);
    if (!gl) {
        std::fprintf(stderr, "kitchen-clock: %s; run with --headless\n", error.c_str());
        return 1;
    }
    render.attachRenderer(gl.get());
    e.addSystem(&render);
    RenderSystem::provideScreenRects(e);
    updateScreen(e, *window);
    e.input.setMousePresent(true);
    if (!loadArt(render, o.contentRoots, error)) {
        std::fprintf(stderr, "kitchen-clock: %s\n", error.c_str());
        e.removeSystem(&render);
        return 1;
    }
    if (!start()) {
        e.removeSystem(&render);
        return 1;
    }
    SdlInput input;
    SdlCursor cursor(render);
    bool first = true;
    auto last = Clock::now();
    bool running = true;
    while (running && !e.app.quitRequested) {
        const auto frameStart = Clock::now();
        e.input.beginFrame();
        WindowMetrics m;
        {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window->handle(), &ww, &wh);
            m.windowSize = {float(ww), float(wh)};
            m.drawableSize = window->drawableSize();
        }
        // Minimised: nothing is seen, so wait for events (the game still runs, in steps of
        // at most idleWait). Visible still frames keep their pace but are not drawn.
        SDL_Event ev;
        bool gotEvent = false;
        if (window->minimized() && o.idleWait > 0)
            gotEvent = SDL_WaitEventTimeout(&ev, int(o.idleWait * 1000)) == 1;
        else
            gotEvent = SDL_PollEvent(&ev) == 1;
        while (gotEvent) {
            SdlInput::Effects fx = input.handle(ev, e, m);
            if (fx.quit) running = false;
            if (fx.toggleFullscreen) window->toggleFullscreen();
            if (fx.redraw) render.requestRedraw();
            gotEvent = SDL_PollEvent(&ev) == 1;
        }
        updateScreen(e, *window);
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        e.frame(dt);
        cursor.apply(e.input);
        if (render.presentNeeded() && !window->minimized()) {
            window->swap();
            if (first) {
                first = false;
                double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                logMessage("first frame presented after " + std::to_string(int(ms)) + " ms");
            }
        }
        // Cap to the target frame rate (vsync may be off, or the display faster).
        const int fps = e.screen.targetFrameRate > 0 ? e.screen.targetFrameRate : 60;
        const auto budget = std::chrono::duration<double>(1.0 / fps);
        const auto spent = Clock::now() - frameStart;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
    e.removeSystem(&render);
    return 0;
}

HeadlessGraphics::HeadlessGraphics() = default;

HeadlessGraphics::~HeadlessGraphics() {
    if (engine_ && render_) engine_->removeSystem(render_.get());
    render_.reset();
    gl_.reset();  // before the context goes
}

bool HeadlessGraphics::setUp(Engine& e, int width, int height,
                             const std::vector<std::string>& contentRoots,
                             std::vector<ScreenshotRequest> shots, double frameTime,
                             std::string& error) {
    engine_ = &e;
    render_ = std::make_unique<RenderSystem>();
    std::string artDir = findArtContent(contentRoots);
    render_->prefetchContent(artDir.empty() ? RenderSystem::builtContentDir() : artDir);
    if (!shots.empty()) {
        WindowOptions wo;
        wo.width = width;
        wo.height = height;
        wo.offscreen = true;
        window_ = SdlWindow::open(wo, error);
        if (!window_) return false;
        gl_ = GlRenderer::create(error);
        if (!gl_) {
            error = "offscreen rendering failed: " + error;
            return false;
        }
        render_->attachRenderer(gl_.get());
    }
    e.addSystem(render_.get());
    RenderSystem::provideScreenRects(e);
    if (!loadArt(*render_, contentRoots, error)) return false;
    taker_ = std::make_unique<ScreenshotTaker>(*render_, std::move(shots), frameTime);
    taker_->beforeRun();
    return true;
}

void HeadlessGraphics::afterFrame(Engine& e) {
    if (taker_) taker_->afterFrame(e);
}

double HeadlessGraphics::latestShotTime() const {
    return taker_ ? taker_->latestTime() : 0;
}
bool HeadlessGraphics::allTaken() const {
    return !taker_ || taker_->done();
}
const std::vector<std::string>& HeadlessGraphics::failures() const {
    static const std::vector<std::string> none;
    return taker_ ? taker_->failures() : none;
}

}  // namespace eng
