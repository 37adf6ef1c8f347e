/*
 * Turns page events into engine input in two steps. The browser's callbacks only translate an
 * event and push it onto the WebInput they were registered with; apply() later drains that queue
 * in arrival order into the engine's Input and its focus and pause state. Positions stay in CSS
 * pixels until apply(), which converts them with the metrics it is given. listen() registers the
 * callbacks with a raw pointer to the object, and the destructor takes them away, so the object
 * must stay at one address in between.
 */
#include "engine/web/web_input.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"

namespace eng {

// Moves the point to the canvas's corner, scales it and flips y, as the engine counts from the
// bottom. With origin (10, 20), 400 x 300 CSS pixels and 800 x 600 real ones, (110, 70) becomes
// (200, 500). An empty CSS size scales by 1 instead of dividing by zero.
Vec2 CanvasMetrics::toPixels(Vec2 css) const {
    float sx = cssSize.x > 0 ? pixelSize.x / cssSize.x : 1;
    float sy = cssSize.y > 0 ? pixelSize.y / cssSize.y : 1;
    return {(css.x - origin.x) * sx, pixelSize.y - (css.y - origin.y) * sy};
}

namespace {

using Kind = WebInput::Event::Kind;

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* ev, void* self) {
    auto* in = static_cast<WebInput*>(self);
    Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Kind::TouchBegan
                : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Kind::TouchMoved
                : type == EMSCRIPTEN_EVENT_TOUCHEND  ? Kind::TouchEnded
                                                     : Kind::TouchCanceled;
    for (int i = 0; i < ev->numTouches; ++i) {
        const EmscriptenTouchPoint& t = ev->touches[i];
        // The list also holds fingers that did not take part in this event; without the test, a
        // second finger landing would begin the first one again.
        if (!t.isChanged) continue;
        in->push({kind, t.identifier, {float(t.clientX), float(t.clientY)}, {}});
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made of touches
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* ev, void* self) {
    auto* in = static_cast<WebInput*>(self);
    Kind kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Kind::MouseDown
                : type == EMSCRIPTEN_EVENT_MOUSEUP ? Kind::MouseUp
                                                   : Kind::MouseMove;
    // The button travels in the field that holds a touch's identifier. The DOM reports button 0 on
    // plain moves too, so apply() checks the kind before it acts on it.
    in->push({kind, ev->button, {float(ev->clientX), float(ev->clientY)}, {}});
    // A press on the canvas selects nothing and opens no menu; moves and releases stay the
    // page's too.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* ev, void* self) {
    // Auto-repeat is dropped, so a held key gives one KeyDown.
    if (ev->repeat) return EM_FALSE;
    auto* in = static_cast<WebInput*>(self);
    in->push({type == EMSCRIPTEN_EVENT_KEYDOWN ? Kind::KeyDown : Kind::KeyUp,
              0,
              {},
              WebInput::keyName(ev->key)});
    return EM_FALSE;  // the browser's own keys (reload, full screen) keep working
}

EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebInput*>(self)->push({type == EMSCRIPTEN_EVENT_BLUR ? Kind::Blur : Kind::Focus});
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* ev, void* self) {
    static_cast<WebInput*>(self)->push({ev->hidden ? Kind::Hidden : Kind::Visible});
    return EM_FALSE;
}

// The DOM numbers the middle button 1 and the secondary 2, the engine the other way round. Further
// buttons, such as back and forward, give -1, which apply() skips.
int buttonIndex(long domButton) {
    switch (domButton) {
        case 0:
            return 0;  // primary
        case 2:
            return 1;  // secondary
        case 1:
            return 2;  // middle
        default:
            return -1;
    }
}

// Sets every handler for `self`, or with `self` null takes them all away again: one list,
// so that no handler outlives the input it calls.
void setHandlers(const char* c, WebInput* self) {
    const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    const auto touch = self ? onTouch : nullptr;
    const auto mouse = self ? onMouse : nullptr;
    const auto key = self ? onKey : nullptr;
    const auto focus = self ? onFocus : nullptr;
    // The canvas is enough for touches: the DOM keeps sending a touch's events to the element it
    // began on, even after the finger leaves it.
    emscripten_set_touchstart_callback(c, self, EM_FALSE, touch);
    emscripten_set_touchmove_callback(c, self, EM_FALSE, touch);
    emscripten_set_touchend_callback(c, self, EM_FALSE, touch);
    emscripten_set_touchcancel_callback(c, self, EM_FALSE, touch);
    emscripten_set_mousedown_callback(c, self, EM_FALSE, mouse);
    // Moves and releases outside the canvas still belong to a press that began on it.
    emscripten_set_mousemove_callback(win, self, EM_FALSE, mouse);
    emscripten_set_mouseup_callback(win, self, EM_FALSE, mouse);
    // A canvas takes no keyboard focus by itself, so keys are heard on the window.
    emscripten_set_keydown_callback(win, self, EM_FALSE, key);
    emscripten_set_keyup_callback(win, self, EM_FALSE, key);
    emscripten_set_blur_callback(win, self, EM_FALSE, focus);
    emscripten_set_focus_callback(win, self, EM_FALSE, focus);
    emscripten_set_visibilitychange_callback(self, EM_FALSE, self ? onVisibility : nullptr);
}

}  // namespace

void WebInput::listen(const std::string& canvas) {
    canvas_ = canvas;
    setHandlers(canvas_.c_str(), this);
}

WebInput::~WebInput() {
    // An empty name means listen() never ran; clearing then could remove handlers that another
    // input had set.
    if (!canvas_.empty()) setHandlers(canvas_.c_str(), nullptr);
}

// Names in the table are replaced and the rest are lowercased: "F5" gives "f5", "Escape" gives
// "escape". Lowercasing also lets a letter pressed with Shift and let go without it, "A" then "a",
// end the same key. The DOM's key value does not tell the side, so either Shift counts as the left
// one.
std::string WebInput::keyName(const std::string& k) {
    static const std::pair<const char*, const char*> named[] = {
        {"Enter", "return"},      {"ArrowLeft", "left"},    {"ArrowRight", "right"},
        {"ArrowUp", "up"},        {"ArrowDown", "down"},    {" ", "space"},
        {"Shift", "left shift"},  {"Control", "left ctrl"}, {"Alt", "left alt"},
        {"Meta", "left gui"},     {"Esc", "escape"},        {"PageUp", "pageup"},
        {"PageDown", "pagedown"}, {"Spacebar", "space"},
    };
    for (auto [dom, name] : named)
        if (k == dom) return name;
    std::string n = k;
    // The cast matters for UTF-8 bytes above 127: tolower is undefined for negative values other
    // than EOF.
    for (char& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
    return n;
}

// A primary finger left set here would keep the next touch from taking over the mouse.
void WebInput::forget(int id) {
    if (id == primaryFinger_) primaryFinger_ = -1;
    fingers_.forget(id);
}

WebInput::Effects WebInput::apply(Engine& e, const CanvasMetrics& m) {
    Effects fx;
    Input& in = e.input;
    for (const Event& ev : queue_) {
        switch (ev.kind) {
            case Kind::TouchBegan:
            case Kind::TouchMoved:
            case Kind::TouchEnded:
            case Kind::TouchCanceled: {
                const bool down = ev.kind == Kind::TouchBegan;
                const bool up = ev.kind == Kind::TouchEnded || ev.kind == Kind::TouchCanceled;
                int id = fingers_.idFor(ev.id, down);
                if (id < 0) break;  // a touch that began before we listened
                Vec2 p = m.toPixels(ev.css);
                in.touchEvent(id,
                              down                             ? TouchPhase::Began
                              : ev.kind == Kind::TouchEnded    ? TouchPhase::Ended
                              : ev.kind == Kind::TouchCanceled ? TouchPhase::Canceled
                                                               : TouchPhase::Moved,
                              p);
                // One finger at a time plays the mouse. If A lands and then B, only A moves it;
                // when A lifts, B does not take over, and the next finger to land does.
                if (in.simulateMouseWithTouches) {
                    if (down && primaryFinger_ < 0) primaryFinger_ = id;
                    if (id == primaryFinger_) {
                        // Moved before the button changes, so that a press or release happens at
                        // the touch's own position.
                        in.mouseMove(p);
                        if (down) in.mouseButtonEvent(0, true);
                        if (up) in.mouseButtonEvent(0, false);
                    }
                }
                // Done last, because the mouse release above still compares against
                // primaryFinger_.
                if (up) forget(id);
                break;
            }
            case Kind::MouseMove:
            case Kind::MouseDown:
            case Kind::MouseUp: {
                // runBrowser starts with the mouse marked absent; the first mouse event shows that
                // there is one.
                in.setMousePresent(true);
                in.mouseMove(m.toPixels(ev.css));
                int b = buttonIndex(ev.id);
                if (b >= 0 && ev.kind != Kind::MouseMove)
                    in.mouseButtonEvent(b, ev.kind == Kind::MouseDown);
                break;
            }
            case Kind::KeyDown:
            case Kind::KeyUp:
                in.keyEvent(ev.key, ev.kind == Kind::KeyDown);
                break;
            case Kind::Blur:
                // Keys, buttons and touches let go while away would otherwise stay held.
                in.releaseEverything();
                // With the finger records and the primary cleared, a finger still on the glass
                // cannot go on dragging the mouse; that takes a new touch.
                fingers_.clear();
                primaryFinger_ = -1;
                e.app.focused = false;
                e.notifyApplicationFocus(false);
                break;
            case Kind::Focus:
                e.app.focused = true;
                e.notifyApplicationFocus(true);
                break;
            case Kind::Hidden:
                // hidden_ makes the pause notices come in pairs: a repeated Hidden, or a Visible
                // with no Hidden before it, notifies nobody.
                if (!hidden_) {
                    hidden_ = true;
                    e.app.paused = true;
                    e.notifyApplicationPause(true);
                }
                break;
            case Kind::Visible:
                if (hidden_) {
                    hidden_ = false;
                    e.app.paused = false;
                    e.notifyApplicationPause(false);
                }
                // Set even when no pause was recorded; the caller answers it with requestRedraw().
                fx.redraw = true;
                break;
        }
    }
    queue_.clear();
    return fx;
}

}  // namespace eng
