/*
 * Joins a Runtime to the page: small JavaScript functions reach the DOM, and runBrowser builds a
 * BrowserRun on the heap, makes the GL context and renderer, starts the runtime and registers
 * `frame` with the browser's loop. `frame` measures the time step and calls Runtime::frame; the
 * input source handed to the runtime first matches the screen to the canvas, then applies the
 * queued page events. Cursor changes and the first-picture report follow the runtime's frame.
 * `current` is set once the start has succeeded, and eng_web_query reads the running game through
 * it.
 */
#include "engine/web/browser.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"
#include "engine/web/web_input.h"

// JavaScript, kept as written.
// clang-format off
// --- the page's side --------------------------------------------------------------------

EM_JS(void, eng_web_report_error, (const char* text), {
    var t = UTF8ToString(text);
    if (Module['onLoadError'])
        Module['onLoadError'](t);
    else
        console.error(t);
});

EM_JS(void, eng_web_first_frame, (), {
    if (Module['onFirstFrame']) Module['onFirstFrame'](performance.now());
});

// The browser's language ("fr-FR"), or an empty string, into `out`.
EM_JS(void, eng_web_language, (char* out, int size), {
    var l = (typeof navigator !== 'undefined' && navigator.language) || '';
    stringToUTF8(String(l), out, size);
});

// Asked once, in runBrowser: an array put on Module later receives nothing. eng_web_trace pushes
// without looking again, so the page must leave the array in place.
EM_JS(int, eng_web_tracing, (), { return Array.isArray(Module['kcTrace']) ? 1 : 0; });

EM_JS(void, eng_web_trace, (const char* line), { Module['kcTrace'].push(UTF8ToString(line)); });

// The canvas's page position and the safe area's insets, CSS pixels. The insets are the
// page's custom properties --safe-top/right/bottom/left (set from env(safe-area-inset-*)),
// 0 without them.
EM_JS(void, eng_web_canvas_box, (const char* selector, float* out), {
    var c = document.querySelector(UTF8ToString(selector));
    var r = c ? c.getBoundingClientRect() : {left : 0, top : 0, width : 0, height : 0};
    var s = getComputedStyle(document.documentElement);
    var inset = function(name) {
        // parseFloat drops the unit, so "47px" gives 47. An unset property gives NaN, which the
        // next line turns into 0.
        var v = parseFloat(s.getPropertyValue('--safe-' + name));
        return isFinite(v) ? v : 0;
    };
    var f = out >> 2;
    HEAPF32[f] = r.left;
    HEAPF32[f + 1] = r.top;
    HEAPF32[f + 2] = r.width;
    HEAPF32[f + 3] = r.height;
    HEAPF32[f + 4] = inset('top');
    HEAPF32[f + 5] = inset('right');
    HEAPF32[f + 6] = inset('bottom');
    HEAPF32[f + 7] = inset('left');
    if (Module['kcCoarse'] === undefined)
        Module['kcCoarse'] = window.matchMedia ? matchMedia('(pointer: coarse)') : null;
    HEAPF32[f + 8] = Module['kcCoarse'] && Module['kcCoarse'].matches ? 1 : 0;
});

EM_JS(void, eng_web_open_url, (const char* url),
      { window.open(UTF8ToString(url), '_blank', 'noopener'); });

EM_JS(void, eng_web_cursor_visible, (const char* selector, int visible), {
    var c = document.querySelector(UTF8ToString(selector));
    if (c) c.style.cursor = visible ? "" : "none";
});

// A cursor picture as a CSS cursor: the RGBA pixels drawn into a canvas, kept as a data
// address per picture id.
EM_JS(void, eng_web_cursor_picture,
      (const char* selector, int id, const uint8_t* pixels, int w, int h, int hx, int hy), {
          var c = document.querySelector(UTF8ToString(selector));
          if (!c) return;
          var made = Module['kcCursors'] = Module['kcCursors'] || {};
          if (id === 0) {
              c.style.cursor = "";
              return;
          }
          if (!made[id] && pixels) {
              // Runs once per id: the pixels are copied out of the wasm heap during this call, and
              // later calls reuse the CSS text. That text includes the hot spot, so an id stands
              // for one picture with one hot spot.
              var pic = document.createElement('canvas');
              pic.width = w;
              pic.height = h;
              var g = pic.getContext('2d');
              var img = g.createImageData(w, h);
              img.data.set(HEAPU8.subarray(pixels, pixels + w * h * 4));
              g.putImageData(img, 0, 0);
              made[id] = 'url(' + pic.toDataURL() + ') ' + hx + ' ' + hy + ', auto';
          }
          c.style.cursor = made[id] || "";
      });

// clang-format on

namespace eng {

namespace {

// A failed start destroys these in reverse order: the input goes first and takes its page handlers
// with it, then the renderer, then the runtime.
struct BrowserRun {
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<GlRenderer> gl;
    std::unique_ptr<WebInput> input;
    BrowserOptions o;
    CanvasMetrics metrics;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    double last = 0;
    bool firstShown = false;
    bool cursorVisible = true;
    CursorPicture cursor;
    std::string queryResult;
};

BrowserRun* current = nullptr;

// Keeps the backing store at CSS size x devicePixelRatio and the engine's screen with it.
void updateScreen(BrowserRun& b) {
    // Left, top, width, height, the top, right, bottom and left insets, then the coarse-pointer
    // flag: the order in which eng_web_canvas_box writes them.
    float box[9] = {};
    eng_web_canvas_box(b.o.canvas.c_str(), box);
    const double ratio = std::max(0.25, emscripten_get_device_pixel_ratio());
    Vec2 css{box[2], box[3]};
    // Returning before `metrics` is touched keeps events mapping through the last box that was
    // laid out.
    if (css.x < 1 || css.y < 1) return;  // not laid out (hidden): keep the last size
    // A 390 x 844 box at ratio 3 gives 1170 x 2532 pixels.
    int pw = int(std::lround(css.x * ratio)), ph = int(std::lround(css.y * ratio));
    Engine& e = b.rt->engine();
    b.metrics.origin = {box[0], box[1]};
    b.metrics.cssSize = css;
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size(b.o.canvas.c_str(), &cw, &ch);
    // Setting a canvas's size clears it even when the numbers are unchanged, so it is set only on
    // a real difference.
    if (cw != pw || ch != ph) emscripten_set_canvas_element_size(b.o.canvas.c_str(), pw, ph);
    b.metrics.pixelSize = {float(pw), float(ph)};
    const bool resized = pw != e.screen.width || ph != e.screen.height;
    if (resized) e.screen.resize(pw, ph);
    const float r = float(ratio);
    const float top = box[4] * r, right = box[5] * r, bottom = box[6] * r, left = box[7] * r;
    // The engine's y runs upward, so the bottom inset is the rectangle's y. With 1170 x 2532
    // pixels at ratio 3 and insets of 47 at the top and 34 at the bottom, this is {0, 102, 1170,
    // 2289}. Insets that leave no area keep the earlier rectangle.
    Rect safe{left, bottom, float(pw) - left - right, float(ph) - top - bottom};
    if (safe.w > 0 && safe.h > 0) e.screen.safeArea = safe;
    e.screen.dpi = (box[8] > 0 ? b.o.touchCssDpi : b.o.desktopCssDpi) * r;
    e.app.touchScreen = box[8] > 0;
    // Called after the measured values are in, because each pass through this function writes them
    // anew.
    applyScreenOverrides(e.screen, b.rt->options());
    if (resized && b.rt->render()) b.rt->render()->requestRedraw();
}

void applyCursor(BrowserRun& b) {
    const Input& in = b.rt->engine().input;
    if (in.cursorVisible() != b.cursorVisible) {
        b.cursorVisible = in.cursorVisible();
        eng_web_cursor_visible(b.o.canvas.c_str(), b.cursorVisible ? 1 : 0);
    }
    if (!b.cursorVisible || in.cursor() == b.cursor) return;
    b.cursor = in.cursor();
    // Id 0, or an id without a bitmap, is sent as 0, which puts the page's own cursor back.
    const Bitmap* pic =
        b.cursor.id && b.rt->render() ? b.rt->render()->cursorBitmap(b.cursor.id) : nullptr;
    eng_web_cursor_picture(b.o.canvas.c_str(), pic ? b.cursor.id : 0,
                           pic ? pic->pixels.data() : nullptr, pic ? pic->width : 0,
                           pic ? pic->height : 0, int(std::lround(b.cursor.hotSpot.x)),
                           int(std::lround(b.cursor.hotSpot.y)));
}

void frame(void* arg) {
    auto& b = *static_cast<BrowserRun*>(arg);
    const double now = emscripten_get_now() / 1000.0;
    // After five seconds away the game gets maxFrameTime, 0.1 s by default; a clock that steps
    // back gives 0.
    const double dt = std::clamp(now - b.last, 0.0, b.o.maxFrameTime);
    b.last = now;
    if (!b.rt->frame(dt)) {
        // The web has no quitting: the last picture stays.
        emscripten_cancel_main_loop();
        return;
    }
    applyCursor(b);
    RenderSystem* render = b.rt->render();
    if (!b.firstShown && render && render->presentNeeded()) {
        b.firstShown = true;
        eng_web_first_frame();
        b.rt->engine().trace("frame.firstPresented", {{"ms", int(emscripten_get_now())}});
    }
}

}  // namespace

// The order counts: the context must be current before GlRenderer::create, and the renderer
// attached, the screen sized and the locale filled in before start(). On a failure after `b` is
// made, leaving the function destroys everything built so far.
bool runBrowser(std::unique_ptr<Runtime> rt, const BrowserOptions& o) {
    auto fail = [](const std::string& why) {
        eng_web_report_error(why.c_str());
        return false;
    };
    if (!rt->render()) return fail("the game needs its art to run in the browser");
    auto b = std::make_unique<BrowserRun>();
    b->o = o;
    b->rt = std::move(rt);

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_TRUE;  // sprite masks
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    b->context = emscripten_webgl_create_context(o.canvas.c_str(), &attrs);
    // Emscripten reports failure as 0 or a negative result code, so a plain test for zero would
    // miss errors.
    if (b->context <= 0) return fail("webgl");
    emscripten_webgl_make_context_current(b->context);
    std::string error;
    b->gl = GlRenderer::create(error);
    if (!b->gl) return fail("WebGL: " + error);

    Engine& e = b->rt->engine();
    if (eng_web_tracing())
        e.traceSink = [](std::string_view event, Json fields) {
            fields["event"] = std::string(event);
            eng_web_trace(fields.dump().c_str());
        };
    e.app.urlOpener = [](const std::string& url) { eng_web_open_url(url.c_str()); };
    e.input.setMousePresent(false);  // until the page sees a mouse
    b->rt->attachRenderer(b->gl.get());
    b->input = std::make_unique<WebInput>();
    b->input->listen(o.canvas);
    updateScreen(*b);
    // A raw pointer, since the runtime that stores the lambda is itself owned by this object.
    // b.release() below does not move the object, so the pointer stays good.
    BrowserRun* run = b.get();
    b->rt->setInputSource([run](Engine& eng, double) {
        // The box is measured before the events are applied, so a scrolled or resized canvas maps
        // them by its present place.
        updateScreen(*run);
        WebInput::Effects fx = run->input->apply(eng, run->metrics);
        if (fx.redraw && run->rt->render()) run->rt->render()->requestRedraw();
        return true;
    });
    // A locale that is already set wins over the browser's language.
    if (b->rt->engine().app.locale.empty()) {
        char language[64] = {};
        eng_web_language(language, int(sizeof language));
        b->rt->engine().app.locale = language;
    }
    if (!b->rt->start()) return fail(b->rt->error());
    // Left at zero, `last` would make the first step a full maxFrameTime.
    b->last = emscripten_get_now() / 1000.0;
    current = b.release();  // lives as long as the page
    // A rate of 0 means the browser's animation frames; EM_FALSE lets this call return instead of
    // unwinding the stack.
    emscripten_set_main_loop_arg(frame, current, 0, EM_FALSE);
    return true;
}

}  // namespace eng

// What a browser test or a tool may ask the running game, as JSON text ("null" when there
// is no answer):
//   "scene"        the active scene's name
//   "rect", NAME   the screen rectangle of the active object NAME (a path like the
//                  headless scripts'), in CSS pixels from the page's top-left corner
//   "prefs"        the preference store's values
extern "C" EMSCRIPTEN_KEEPALIVE const char* eng_web_query(const char* what, const char* arg) {
    using namespace eng;
    if (!current) return "null";
    BrowserRun& b = *current;
    Engine& e = b.rt->engine();
    const std::string w = what ? what : "";
    Json out;
    if (w == "scene") {
        if (Scene* s = e.scenes.activeScene()) out = s->name();
    } else if (w == "rect" && arg) {
        if (GameObject* o = e.find(arg))
            if (auto r = e.screenRectOf(*o)) {
                // The inverse of CanvasMetrics::toPixels. On a canvas 600 pixels and 300 CSS
                // pixels high, a rectangle with y 100 and h 50 has its top (600 - 100 - 50) * 0.5
                // = 225 below the canvas's top.
                const CanvasMetrics& m = b.metrics;
                float sx = m.pixelSize.x > 0 ? m.cssSize.x / m.pixelSize.x : 1;
                float sy = m.pixelSize.y > 0 ? m.cssSize.y / m.pixelSize.y : 1;
                out = {{"x", m.origin.x + r->x * sx},
                       {"y", m.origin.y + (m.pixelSize.y - r->y - r->h) * sy},
                       {"w", r->w * sx},
                       {"h", r->h * sy}};
            }
    } else if (w == "prefs") {
        out = Json::object();
        for (const auto& [k, v] : e.prefs.values()) out[k] = v;
    }
    // Kept in the run so that the returned pointer outlives this call; the next query that gets
    // this far overwrites it, so the caller must copy the text first.
    b.queryResult = out.dump();
    return b.queryResult.c_str();
}
