// What the navigation tests share: the game's real main scene (bubbles, input, game state)
// with its art, so the interface is laid out, beside one scene of the test data (the other
// test scenes are in the build list to switch to); a 1280 x 720
// screen at 80 pixels a unit around the origin; frames of one physics step; the trace in
// memory. Also the stand-ins of these tests: ClickCounter (its method "Count" is a click
// action) and GrabProbe (a grabbable object that counts its grabs).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/runtime/runtime.h"
#include "input/pointer_events.h"
#include "tests/game/game_test_module.h"
#include "tests/support/frame_driver.h"

namespace test {

class ClickCounter : public eng::Component {
    KC_COMPONENT(ClickCounter)
public:
    int count = 0;
    static void describe(eng::Fields<ClickCounter>& f) {
        KC_STATE(f, count);
        f.method("Count", &ClickCounter::Count);
    }
    void Count() { ++count; }
};

class GrabProbe : public eng::Component, public kc::ICustomPointerGrabEvent {
    KC_COMPONENT(GrabProbe)
public:
    int grabs = 0;
    bool held = false;
    static void describe(eng::Fields<GrabProbe>& f) { KC_STATE(f, grabs, held); }
    void OnStartGrab(kc::InputHandle&) override {
        ++grabs;
        held = true;
    }
    void OnUpdateGrab(kc::InputHandle&) override {}
    void OnEndGrab(kc::InputHandle&) override { held = false; }
    bool grabEnabled() const override { return true; }
};

struct NavWorld : FrameDriver {
    explicit NavWorld(const std::string& scene, int platform = eng::platform_id::DesktopLinux)
        : FrameDriver(makeRuntime(scene, platform)) {
        open(scene);
    }

    static std::unique_ptr<eng::Runtime> makeRuntime(const std::string& scene, int platform) {
        std::vector<std::string> scenes{"scenes/main.json", scene};
        for (const char* s : {"start_cuisine.json", "title.json", "intro.json", "buttons.json",
                              "kitchen_intro.json"})
            if (scene != s) scenes.push_back(s);
        eng::RuntimeOptions o = gameTestOptions(
            {std::string(KC_TEST_DATA) + "/navigation", KC_CONTENT_BUILD_DIR, KC_SOURCE_CONTENT},
            scenes);
        o.loadArt = true;
        o.platform = platform;
        return std::make_unique<eng::Runtime>(std::move(o));
    }

    /// Screen pixels of a world point (the camera at the origin).
    static eng::Vec2 px(float x, float y) { return {640 + x * 80, 360 + y * 80}; }
    /// The centre of an object's screen rectangle (interface or sprite).
    eng::Vec2 centreOf(eng::GameObject* o) {
        auto r = o ? engine.screenRectOf(*o) : std::nullopt;
        EXPECT_TRUE(r) << (o ? o->path() : "no object");
        return r ? eng::Vec2{r->x + r->w / 2, r->y + r->h / 2} : eng::Vec2{};
    }
    eng::Vec2 centreOf(const std::string& path) { return centreOf(engine.find(path)); }

    void click(eng::Vec2 at) {
        mouse(at, 1);
        mouse(at, 0);
    }
    /// A tap of `finger` while others may be held: began, ended, then a frame without it.
    void tap(int finger, eng::Vec2 at) {
        touch(finger, eng::TouchPhase::Began, at);
        touch(finger, eng::TouchPhase::Ended, at);
        frame();
    }

    /// The button bubble showing `text` (none leaving), or nullptr.
    eng::GameObject* buttonBubble(const std::string& text);
    /// The texts of the button bubbles on screen, bottom first, and of the message bubble.
    std::vector<std::string> buttonTexts();
    std::string messageText();
    /// Clicks the button bubble showing `text` with the mouse, once it has popped in.
    void clickBubble(const std::string& text) {
        run(0.6);
        eng::GameObject* b = buttonBubble(text);
        ASSERT_NE(b, nullptr) << text;
        click(centreOf(b));
    }

    /// The texts of one kind of trace event, in order.
    std::vector<std::string> texts(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& e : trace)
            if (e["event"] == kind && e.contains("text")) out.push_back(e["text"]);
        return out;
    }
    size_t count(const std::string& kind, const std::string& key = {},
                 const std::string& value = {}) const {
        size_t n = 0;
        for (const auto& e : trace)
            if (e["event"] == kind && (key.empty() || e.value(key, std::string()) == value)) ++n;
        return n;
    }
};

}  // namespace test
