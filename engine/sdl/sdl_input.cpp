/*
 * Translates one SDL event at a time into changes of the engine's input and application state.
 * Positions are converted to bottom-left pixels before they are passed on, and what concerns the
 * window itself is returned in Effects for the caller to carry out. Finger ids, the finger that
 * drives the mouse and the minimised flag persist between calls, so events must be handed over in
 * the order they arrived. Losing focus drops the finger state along with all held input.
 */
#include "engine/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/engine.h"

namespace eng {

namespace {

std::string keyName(SDL_Keycode k) {
    std::string n = SDL_GetKeyName(k);
    // The cast matters because tolower is undefined for negative values, and a char of a non-ASCII
    // key name may be negative. "Left Shift" becomes "left shift".
    for (char& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
    return n;
}

// SDL numbers the buttons left 1, middle 2, right 3; here right comes before middle. For other
// buttons -1 makes the caller move the mouse but report no press.
int buttonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

// In a 1280x720 window with a 2560x1440 drawable, the point (100, 20) becomes (200, 1400): both
// axes double, then y is flipped. A window size of zero falls back to a scale of 1, avoiding a
// division by zero.
Vec2 SdlInput::toPixels(float x, float y, const WindowMetrics& m) const {
    float sx = m.windowSize.x > 0 ? m.drawableSize.x / m.windowSize.x : 1;
    float sy = m.windowSize.y > 0 ? m.drawableSize.y / m.windowSize.y : 1;
    return {x * sx, m.drawableSize.y - y * sy};
}

SdlInput::Effects SdlInput::handle(const SDL_Event& ev, Engine& e, const WindowMetrics& m) {
    Effects fx;
    Input& in = e.input;
    switch (ev.type) {
        case SDL_QUIT:
            fx.quit = true;
            break;
        case SDL_MOUSEMOTION:
            // SDL marks mouse events it made from touches with this id. Touches are mirrored to
            // the mouse further down, so accepting these would count them twice.
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            in.setMousePresent(true);
            in.mouseMove(toPixels(float(ev.motion.x), float(ev.motion.y), m));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) break;
            int b = buttonIndex(ev.button.button);
            in.setMousePresent(true);
            // The move comes first, so the press or release happens at the event's own position.
            in.mouseMove(toPixels(float(ev.button.x), float(ev.button.y), m));
            if (b >= 0) in.mouseButtonEvent(b, ev.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool down = ev.type == SDL_FINGERDOWN, up = ev.type == SDL_FINGERUP;
            int id = fingers_.idFor(int64_t(ev.tfinger.fingerId), down);
            if (id < 0) break;  // motion of a touch we never saw begin
            // Touch coordinates are 0..1 of the window.
            Vec2 p{ev.tfinger.x * m.drawableSize.x, (1 - ev.tfinger.y) * m.drawableSize.y};
            in.touchEvent(id,
                          down ? TouchPhase::Began
                          : up ? TouchPhase::Ended
                               : TouchPhase::Moved,
                          p);
            if (in.simulateMouseWithTouches) {
                // One finger at a time drives the mouse. If fingers 0 and 1 are down and 0 lifts,
                // finger 1 does not take over; the next finger to touch does.
                if (down && primaryFinger_ < 0) primaryFinger_ = id;
                if (id == primaryFinger_) {
                    in.mouseMove(p);
                    if (down) in.mouseButtonEvent(0, true);
                    if (up) in.mouseButtonEvent(0, false);
                }
            }
            // Kept outside the simulation check, so the primary finger is released even if the
            // setting was turned off during the touch. The id is given up last, after its end was
            // reported.
            if (up) {
                if (id == primaryFinger_) primaryFinger_ = -1;
                fingers_.forget(id);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key counts as one press, however many repeats SDL sends.
            if (ev.key.repeat) break;
            // F11 still reaches the game as an ordinary key below.
            if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F11) fx.toggleFullscreen = true;
            in.keyEvent(keyName(ev.key.keysym.sym), ev.type == SDL_KEYDOWN);
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // State is set before the notice goes out, so listeners already read the new
                    // value; the pause cases do the same.
                    e.app.focused = true;
                    e.notifyApplicationFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Keys and buttons let go while away would otherwise stay held.
                    in.releaseEverything();
                    // Later motion of a finger still on the glass is ignored until it touches
                    // again.
                    fingers_.clear();
                    primaryFinger_ = -1;
                    e.app.focused = false;
                    e.notifyApplicationFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!minimized_) {
                        minimized_ = true;
                        e.app.paused = true;
                        e.notifyApplicationPause(true);
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    // Several of these events may follow one minimise, and a window can be shown
                    // without having been minimised; the flag lets one resume notice out per
                    // pause.
                    if (minimized_) {
                        minimized_ = false;
                        e.app.paused = false;
                        e.notifyApplicationPause(false);
                    }
                    fx.redraw = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    fx.redraw = true;
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return fx;
}

}  // namespace eng
