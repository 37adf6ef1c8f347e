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

struct NavWorld {
    static constexpr double kFrame = 0.02;

    std::unique_ptr<eng::Runtime> runtime;
    eng::Engine& engine;
    std::vector<eng::Json> trace;

    explicit NavWorld(const std::string& scene, int platform = eng::platform_id::DesktopLinux)
        : runtime(makeRuntime(scene, platform)), engine(runtime->engine()) {
        engine.traceSink = [this](std::string_view ev, eng::Json f) {
            f["event"] = ev;
            trace.push_back(std::move(f));
        };
        EXPECT_TRUE(runtime->start()) << runtime->error();
        engine.scenes.setActiveScene(engine.scenes.loadSceneNow(scene));
        frame();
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

    template <class F>
    void frame(F&& input) {
        runtime->setInputSource([&](eng::Engine& e, double) {
            input(e.input);
            return true;
        });
        runtime->frame(kFrame);
        runtime->setInputSource(nullptr);
    }
    void frame() {
        frame([](eng::Input&) {});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void run(double seconds) { frames(int(seconds / kFrame + 0.5)); }

    /// The first object called `name` in the open scenes, active or not.
    eng::GameObject* object(const std::string& name) const {
        std::function<eng::GameObject*(eng::GameObject&)> in = [&](eng::GameObject& o) {
            if (o.name() == name) return &o;
            for (auto& c : o.children())
                if (eng::GameObject* f = in(*c)) return f;
            return static_cast<eng::GameObject*>(nullptr);
        };
        for (int i = 0; i < engine.scenes.sceneCount(); ++i)
            for (auto& r : engine.scenes.sceneAt(i)->rootObjects())
                if (eng::GameObject* f = in(*r)) return f;
        return nullptr;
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

    void mouse(eng::Vec2 at, int button = -1) {  // button: -1 no change, 0 up, 1 down
        frame([&](eng::Input& in) {
            in.setMousePresent(true);
            in.mouseMove(at);
            if (button >= 0) in.mouseButtonEvent(0, button == 1);
        });
    }
    void click(eng::Vec2 at) {
        mouse(at, 1);
        mouse(at, 0);
    }
    void touch(int finger, eng::TouchPhase phase, eng::Vec2 at) {
        frame([&](eng::Input& in) { in.touchEvent(finger, phase, at); });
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
