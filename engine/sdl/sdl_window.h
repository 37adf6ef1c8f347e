// The SDL2 window with its OpenGL ES 2 context (8 stencil bits), for the desktop and for
// offscreen runs (SDL's offscreen video driver over EGL). SDL types stay inside this folder.
//
// Lifetime: one per process. Create it before any GL call; the GL renderer made on its
// context must be destroyed before it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"

struct SDL_Window;

namespace eng {

struct WindowOptions {
    int width = 1280, height = 720;  ///< window size in screen points
    bool fullscreen = false;
    bool resizable = true;
    bool offscreen = false;  ///< SDL's offscreen driver: no display needed, not shown
    bool vsync = true;
    std::string title = "Kitchen Clock";
};

class SdlWindow {
public:
    /// Opens SDL (video and events; audio when it can), the window and the GL context.
    /// Returns nullptr and one line in `error` saying what failed and what to try.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& o, std::string& error);
    ~SdlWindow();

    /// Size of the drawable surface in pixels (larger than the window on high-DPI screens).
    Vec2 drawableSize() const;
    /// Drawable pixels per window point, per axis.
    Vec2 pixelScale() const;
    /// Dots per inch of the window's display, or 0 when the platform does not tell.
    float dpi() const;
    bool minimized() const;
    void swap();
    void toggleFullscreen();
    bool vsyncOn() const { return vsync_; }
    SDL_Window* handle() const { return window_; }

private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
};

}  // namespace eng
