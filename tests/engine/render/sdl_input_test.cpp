// SDL events into the engine's input model: pixels with the origin at the bottom left,
// small finger ids, keys, focus and minimise notices.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/sdl/sdl_input.h"

using namespace eng;

namespace {

// A high-DPI window: 640 x 360 points over 1280 x 720 pixels.
const WindowMetrics kHiDpi{{640, 360}, {1280, 720}};

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

}  // namespace

TEST(SdlInput, MouseBecomesPixelsFromTheBottomLeft) {
    Engine e;
    SdlInput in;
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 100;
    m.button.y = 60;  // window points from the top
    e.input.beginFrame();
    in.handle(m, e, kHiDpi);
    EXPECT_EQ(e.input.mousePosition(), (Vec2{200, 600}));
    EXPECT_TRUE(e.input.mouseButtonDown(0));
    EXPECT_TRUE(e.input.mousePresent());
}

TEST(SdlInput, TouchesGetSmallReusedFingerIdsAndMirrorTheFirstToTheMouse) {
    Engine e;
    SdlInput in;
    e.input.beginFrame();
    in.handle(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f), e, kHiDpi);
    in.handle(finger(SDL_FINGERDOWN, 4242, 0.5f, 0.5f), e, kHiDpi);
    ASSERT_EQ(e.input.touchCount(), 2);
    EXPECT_EQ(e.input.touches()[0].fingerId, 0);
    EXPECT_EQ(e.input.touches()[1].fingerId, 1);
    EXPECT_EQ(e.input.touches()[0].position, (Vec2{320, 540}));
    EXPECT_EQ(e.input.mousePosition(), (Vec2{320, 540}));  // the first touch only
    EXPECT_TRUE(e.input.mouseButton(0));
    e.input.beginFrame();
    in.handle(finger(SDL_FINGERUP, 9001, 0.25f, 0.25f), e, kHiDpi);
    EXPECT_FALSE(e.input.mouseButton(0));
    e.input.beginFrame();
    in.handle(finger(SDL_FINGERDOWN, 777, 0.1f, 0.1f), e, kHiDpi);
    // Id 0 is free again and is reused; id 1 is still held.
    bool sawZero = false;
    for (const Touch& t : e.input.touches())
        sawZero |= t.fingerId == 0 && t.phase == TouchPhase::Began;
    EXPECT_TRUE(sawZero);
    // Motion of a touch never seen to begin is ignored.
    in.handle(finger(SDL_FINGERMOTION, 5, 0.3f, 0.3f), e, kHiDpi);
    EXPECT_EQ(in.activeTouches(), 2u);
}

TEST(SdlInput, KeysByNameAndF11AsksForFullscreen) {
    Engine e;
    SdlInput in;
    e.input.beginFrame();
    EXPECT_FALSE(in.handle(key(SDL_KEYDOWN, SDLK_ESCAPE), e, kHiDpi).toggleFullscreen);
    EXPECT_TRUE(e.input.keyDown("escape"));
    EXPECT_TRUE(in.handle(key(SDL_KEYDOWN, SDLK_F11), e, kHiDpi).toggleFullscreen);
    EXPECT_FALSE(
        in.handle(key(SDL_KEYDOWN, SDLK_F11, true), e, kHiDpi).toggleFullscreen);  // repeat
    in.handle(key(SDL_KEYDOWN, SDLK_SPACE), e, kHiDpi);
    EXPECT_TRUE(e.input.key("space"));
}

TEST(SdlInput, FocusAndMinimiseBecomeApplicationNotices) {
    Engine e;
    SdlInput in;
    e.input.beginFrame();
    in.handle(key(SDL_KEYDOWN, SDLK_a), e, kHiDpi);
    in.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), e, kHiDpi);
    EXPECT_FALSE(e.app.focused);
    EXPECT_FALSE(e.input.key("a"));  // nothing stays held while away
    in.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED), e, kHiDpi);
    EXPECT_TRUE(e.app.paused);
    EXPECT_TRUE(in.handle(windowEvent(SDL_WINDOWEVENT_RESTORED), e, kHiDpi).redraw);
    EXPECT_FALSE(e.app.paused);
    in.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), e, kHiDpi);
    EXPECT_TRUE(e.app.focused);
    SDL_Event q{};
    q.type = SDL_QUIT;
    EXPECT_TRUE(in.handle(q, e, kHiDpi).quit);
}
