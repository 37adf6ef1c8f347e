#include "engine/sdl/sdl_window.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace eng {

namespace {
// What to do next. Offscreen windows serve headless screenshots, so advising --headless
// there would send the player round in a circle: say what failed instead.
std::string hint(const WindowOptions& o) {
    if (o.offscreen)
        return "headless screenshots need OpenGL ES 2 without a display (SDL's offscreen video "
               "driver over EGL); run without --screenshot, or where that driver works";
    return "run with --headless (add --screenshot T:FILE for pictures without a display)";
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& o, std::string& error) {
    if (o.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches are reported as touches; the engine mirrors the first one to the mouse itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Joysticks and haptics are never initialised: probing them can stall start-up.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string(o.offscreen ? "cannot start offscreen video ("
                                        : "cannot open a display (") +
                SDL_GetError() + "); " + hint(o);
        return nullptr;
    }
    // Without a display SDL falls back on drivers that show nothing; a window nobody can
    // see would look like a hang.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    if (!o.offscreen && !std::getenv("SDL_VIDEODRIVER") &&
        (name == "offscreen" || name == "dummy" || name.empty())) {
        error = "cannot open a display (no X11 or Wayland display answered; SDL video driver \"" +
                name + "\"); " + hint(o);
        SDL_Quit();
        return nullptr;
    }
    // The audio output starts SDL's audio itself and says once if there is none.

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable && !o.offscreen) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen && !o.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (o.offscreen) flags |= SDL_WINDOW_HIDDEN;

    auto w = std::unique_ptr<SdlWindow>(new SdlWindow());
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  o.width, o.height, flags);
    if (!w->window_) {
        error = std::string(o.offscreen ? "cannot create an offscreen window ("
                                        : "cannot create a window (") +
                SDL_GetError() + "); " + hint(o);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("the display refused an OpenGL ES 2 context with 8 stencil bits (") +
                SDL_GetError() + "); " + hint(o);
        return nullptr;
    }
    if (o.vsync && !o.offscreen)
        w->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    else
        SDL_GL_SetSwapInterval(0);
    return w;
}

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

Vec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {float(w), float(h)};
}

Vec2 SdlWindow::pixelScale() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    Vec2 d = drawableSize();
    return {ww > 0 ? d.x / ww : 1.0f, wh > 0 ? d.y / wh : 1.0f};
}

float SdlWindow::dpi() const {
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) return 0;
    return ddpi;
}

bool SdlWindow::minimized() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

void SdlWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

void SdlWindow::toggleFullscreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace eng
