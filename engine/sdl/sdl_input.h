// Turns SDL events into the engine's input model and application notices: touches with
// small finger ids (0, 1, 2 ... in order of arrival, reused when free), the mouse, keys by
// lower-case name, focus and minimise. Positions become drawable pixels with the origin at
// the bottom-left corner.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/finger_ids.h"
#include "engine/core/math.h"

union SDL_Event;

namespace eng {

class Engine;

struct WindowMetrics {
    Vec2 windowSize{1280, 720};    ///< window points
    Vec2 drawableSize{1280, 720};  ///< pixels
};

class SdlInput {
public:
    /// What an event asked of the backend beyond input.
    struct Effects {
        bool quit = false;
        bool toggleFullscreen = false;
        bool redraw = false;  ///< the window's picture was lost or resized
    };

    /// Applies one event to `e` (input, focus and pause notices).
    Effects handle(const SDL_Event& ev, Engine& e, const WindowMetrics& m);

    bool minimized() const { return minimized_; }
    size_t activeTouches() const { return fingers_.size(); }

private:
    Vec2 toPixels(float x, float y, const WindowMetrics& m) const;
    FingerIds fingers_;
    bool minimized_ = false;
    int primaryFinger_ = -1;  // the touch mirrored to the mouse
};

}  // namespace eng
