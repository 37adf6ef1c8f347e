// What the game tests that drive a scene by hand share: the game's runtime without art
// (physics is the world hit test) over a fixture folder, the trace kept in memory, one
// content scene opened beside the main scene, and frames of one physics step each with the
// input a frame needs (the mouse, fingers). Each test world adds its own look-ups.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/runtime/runtime.h"
#include "game/game_module.h"

namespace test {

struct FrameDriver {
    static constexpr double kFrame = 0.02;

    std::unique_ptr<eng::Runtime> runtime;
    eng::Engine& engine;
    std::vector<eng::Json> trace;

    /// The runtime of `roots` and the build list `scenes` (the main scene first), seeded 3.
    static std::unique_ptr<eng::Runtime> makeRuntime(std::vector<std::string> roots,
                                                     std::vector<std::string> scenes) {
        eng::RuntimeOptions o;
        o.contentRoots = std::move(roots);
        o.scenes = std::move(scenes);
        o.persistPreferences = false;
        o.seed = 3;
        o.loadArt = false;
        o.game = std::make_unique<kc::GameModule>();
        return std::make_unique<eng::Runtime>(std::move(o));
    }

    explicit FrameDriver(std::unique_ptr<eng::Runtime> rt)
        : runtime(std::move(rt)), engine(runtime->engine()) {
        engine.traceSink = [this](std::string_view ev, eng::Json f) {
            f["event"] = ev;
            trace.push_back(std::move(f));
        };
    }

    /// Starts the runtime and opens `scene` as the active one, then runs a frame;
    /// `beforeLoad` runs once the main scene is up.
    void open(const std::string& scene, const std::function<void()>& beforeLoad = {}) {
        EXPECT_TRUE(runtime->start()) << runtime->error();
        if (beforeLoad) beforeLoad();
        engine.scenes.setActiveScene(engine.scenes.loadSceneNow(scene));
        frame();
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
    /// The mouse at screen pixels `at`; button: -1 no change, 0 up, 1 down.
    void mouse(eng::Vec2 at, int button = -1) {
        frame([&](eng::Input& in) {
            in.setMousePresent(true);
            in.mouseMove(at);
            if (button >= 0) in.mouseButtonEvent(0, button == 1);
        });
    }
    void touch(int finger, eng::TouchPhase phase, eng::Vec2 at) {
        frame([&](eng::Input& in) { in.touchEvent(finger, phase, at); });
    }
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
