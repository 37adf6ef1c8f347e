// What the character tests share: the game's runtime without art (physics is the world hit
// test), the animator and the audio library on a silent output, the input manager in the main scene
// and one content scene, driven frame by frame with the mouse or fingers. Frames last one physics
// step, so each frame runs exactly one fixed update. The trace is kept in memory.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/runtime/runtime.h"
#include "game/game_module.h"
#include "input/touch_input_manager.h"
#include "tests/support/log_capture.h"

namespace test {

struct CharacterWorld {
    static constexpr double kFrame = 0.02;

    std::unique_ptr<eng::Runtime> runtime;
    eng::Engine& engine;
    std::vector<eng::Json> trace;
    float pixelsPerUnit = 80;  // 720 pixels high over twice the camera's size

    /// Opens `scene` (content-relative) beside the test main scene; the camera's
    /// orthographic size gives the pixel scale.
    explicit CharacterWorld(const std::string& scene, float orthographicSize = 4.5f)
        : runtime(makeRuntime(scene)), engine(runtime->engine()) {
        engine.traceSink = [this](std::string_view ev, eng::Json f) {
            f["event"] = ev;
            trace.push_back(std::move(f));
        };
        pixelsPerUnit = 360 / orthographicSize;
        EXPECT_TRUE(runtime->start()) << runtime->error();
        engine.scenes.setActiveScene(engine.scenes.loadSceneNow(scene));
        frame();
    }

    static std::unique_ptr<eng::Runtime> makeRuntime(const std::string& scene) {
        eng::RuntimeOptions o;
        o.contentRoots = {
            (std::filesystem::path(KC_TEST_DATA).parent_path() / "characters" / "data").string(),
            KC_CONTENT_BUILD_DIR, KC_SOURCE_CONTENT};
        o.scenes = {"main.json", scene, "step_first.json"};
        o.persistPreferences = false;
        o.seed = 3;
        o.loadArt = false;  // the world hit test is physics'; nothing is drawn
        o.game = std::make_unique<kc::GameModule>();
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
    /// Screen pixels of a world point (the camera at the origin).
    eng::Vec2 px(float x, float y) const {
        return {640 + x * pixelsPerUnit, 360 + y * pixelsPerUnit};
    }
    /// Screen pixels of a point `radius` from the origin at `degrees` (counter-clockwise
    /// from the right).
    eng::Vec2 around(float degrees, float radius = 1.5f) const {
        const float r = degrees * 3.14159265f / 180;
        return px(radius * std::cos(r), radius * std::sin(r));
    }
    void mouse(eng::Vec2 at, int button = -1) {  // button: -1 no change, 0 up, 1 down
        frame([&](eng::Input& in) {
            in.setMousePresent(true);
            in.mouseMove(at);
            if (button >= 0) in.mouseButtonEvent(0, button == 1);
        });
    }
    void touch(int finger, eng::TouchPhase phase, eng::Vec2 at) {
        frame([&](eng::Input& in) { in.touchEvent(finger, phase, at); });
    }
    /// Trace events of one kind whose "definition" field (when asked) matches.
    size_t countEvents(const std::string& kind, const std::string& definition = {}) const {
        size_t n = 0;
        for (const auto& e : trace)
            if (e["event"] == kind &&
                (definition.empty() || e.value("definition", std::string()) == definition))
                ++n;
        return n;
    }
    /// Plays asked for on a definition, whether heard or thinned out by its repeat window.
    size_t soundRequests(const std::string& definition) const {
        return countEvents("sound.play", definition) + countEvents("sound.refused", definition);
    }
};

}  // namespace test
