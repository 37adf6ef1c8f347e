// What the kitchen task tests share: the game's runtime without art (physics is the world
// hit test) over a fixture folder of tests/game/data/kitchen/, the character tests' main
// scene (scene manager, game state, input manager) and one content scene, driven frame by
// frame with the mouse. Frames last one physics step; the trace is kept in memory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/runtime/runtime.h"
#include "game/game_module.h"

namespace test {

struct TaskWorld {
    static constexpr double kFrame = 0.02;
    static constexpr float kPixelsPerUnit = 80;  // 720 pixels over the camera's 9 units

    std::unique_ptr<eng::Runtime> runtime;
    eng::Engine& engine;
    std::vector<eng::Json> trace;

    /// Opens `scene` of the fixture folder `task` (tests/game/data/kitchen/<task>); `more`
    /// scenes of that folder join the build list, for scene requests.
    TaskWorld(const std::string& task, const std::string& scene,
              const std::vector<std::string>& more = {})
        : runtime(makeRuntime(task, scene, more)), engine(runtime->engine()) {
        engine.traceSink = [this](std::string_view ev, eng::Json f) {
            f["event"] = ev;
            trace.push_back(std::move(f));
        };
        EXPECT_TRUE(runtime->start()) << runtime->error();
        engine.scenes.setActiveScene(engine.scenes.loadSceneNow(scene));
        frame();
    }

    static std::unique_ptr<eng::Runtime> makeRuntime(const std::string& task,
                                                     const std::string& scene,
                                                     const std::vector<std::string>& more) {
        const std::filesystem::path data(KC_TEST_DATA);
        eng::RuntimeOptions o;
        o.contentRoots = {(data / "kitchen" / task).string(),
                          (data.parent_path() / "characters" / "data").string(),
                          KC_CONTENT_BUILD_DIR, KC_SOURCE_CONTENT};
        o.scenes = {"main.json", scene, "step_first.json"};
        o.scenes.insert(o.scenes.end(), more.begin(), more.end());
        o.persistPreferences = false;
        o.seed = 3;
        o.loadArt = false;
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
    /// Screen pixels of a world point (the camera at the origin, 1280x720).
    static eng::Vec2 px(float x, float y) {
        return {640 + x * kPixelsPerUnit, 360 + y * kPixelsPerUnit};
    }
    void mouse(eng::Vec2 at, int button = -1) {  // button: -1 no change, 0 up, 1 down
        frame([&](eng::Input& in) {
            in.setMousePresent(true);
            in.mouseMove(at);
            if (button >= 0) in.mouseButtonEvent(0, button == 1);
        });
    }
    /// Trace events of one kind whose "scene" field matches.
    size_t sceneEvents(const std::string& kind, const std::string& scene) const {
        size_t n = 0;
        for (const auto& e : trace)
            if (e["event"] == kind && e.value("scene", std::string()) == scene) ++n;
        return n;
    }
    /// Plays asked for on a definition, whether heard or thinned out by its repeat window.
    size_t soundRequests(const std::string& definition) const {
        size_t n = 0;
        for (const auto& e : trace)
            if ((e["event"] == "sound.play" || e["event"] == "sound.refused") &&
                e.value("definition", std::string()) == definition)
                ++n;
        return n;
    }
};

}  // namespace test
