// Browser events (emscripten/html5.h) into the engine's input model and application notices:
// touches with small finger ids (0, 1, 2 ... in order of arrival, reused when free), the
// mouse, keys by the same lower-case names as the desktop, focus (window blur) and pause
// (page hidden). Events arrive between frames; they are queued and applied at the start of
// the next one, after the frame's input was cleared, as the desktop does with its events.
// Touch handlers keep the browser from scrolling, zooming or making mouse events of them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/finger_ids.h"
#include "engine/core/math.h"

namespace eng {

class Engine;

/// Where the canvas is and how many pixels it has: positions come in CSS pixels from the
/// page's top-left corner and go to the engine in pixels from the bottom-left.
struct CanvasMetrics {
    Vec2 origin;                ///< the canvas's top-left corner in the page, CSS pixels
    Vec2 cssSize{1280, 720};    ///< CSS pixels
    Vec2 pixelSize{1280, 720};  ///< backing store pixels
    Vec2 toPixels(Vec2 css) const;
};

class WebInput {
public:
    struct Event {
        enum class Kind {
            TouchBegan,
            TouchMoved,
            TouchEnded,
            TouchCanceled,
            MouseMove,
            MouseDown,
            MouseUp,
            KeyDown,
            KeyUp,
            Blur,
            Focus,
            Hidden,
            Visible
        };
        Kind kind;
        long id = 0;  ///< browser touch identifier, or mouse button
        Vec2 css;     ///< page position, CSS pixels
        std::string key;
    };
    /// What the applied events asked of the backend beyond input.
    struct Effects {
        bool redraw = false;  ///< the page came back into view
    };

    WebInput() = default;
    /// Stops listening.
    ~WebInput();
    /// Listens to `canvas` (a CSS selector) and the window. One listening input per page.
    void listen(const std::string& canvas);
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    void push(Event e) { queue_.push_back(std::move(e)); }
    /// Applies the queued events to `e`.
    Effects apply(Engine& e, const CanvasMetrics& m);

    /// The DOM key name ("Enter", "ArrowLeft", "a") as the engine's ("return", "left", "a").
    static std::string keyName(const std::string& domKey);

private:
    void forget(int id);

    std::string canvas_;  // empty while not listening
    std::vector<Event> queue_;
    FingerIds fingers_;
    int primaryFinger_ = -1;  // the touch mirrored to the mouse
    bool hidden_ = false;
};

}  // namespace eng
