// What the peeling tests share: the game's runtime on the built content (no drawing), the
// real main scene and the peeling scenes, driven frame by frame with the mouse. Frames last
// one physics step, so each frame runs exactly one fixed update. The trace is kept in memory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/runtime/runtime.h"
#include "game/game_module.h"
#include "game/kitchen/peeling/carotte_state.h"
#include "game/kitchen/peeling/drag_linear.h"
#include "game/kitchen/peeling/linear_range.h"

namespace test {

namespace peel {
/// The step scenes carry the executable's editor win key; here it does nothing. Its own
/// namespace: the kitchen step world's stand-in has the same name and other fields.
class EditorWinKey : public eng::Component {
    KC_COMPONENT(EditorWinKey)
};
}  // namespace peel

class PeelTestModule : public kc::GameModule {
public:
    void registerTypes(eng::TypeRegistry& registry) override {
        kc::GameModule::registerTypes(registry);
        eng::registerComponents<peel::EditorWinKey>(registry);
    }
};

struct PeelWorld {
    static constexpr double kFrame = 0.02;
    static constexpr float kPixelsPerUnit = 80;  // 720 pixels over the camera's 9 units

    std::unique_ptr<eng::Runtime> runtime;
    eng::Engine& engine;
    std::vector<eng::Json> trace;

    /// Opens `scenes` after the main scene (the first of them opens by itself).
    explicit PeelWorld(std::vector<std::string> scenes)
        : runtime(make(std::move(scenes))), engine(runtime->engine()) {
        engine.traceSink = [this](std::string_view ev, eng::Json f) {
            f["event"] = ev;
            trace.push_back(std::move(f));
        };
        EXPECT_TRUE(runtime->start()) << runtime->error();
        engine.input.setMousePresent(true);
        frames(2);
    }

    static std::unique_ptr<eng::Runtime> make(std::vector<std::string> scenes) {
        eng::RuntimeOptions o;
        o.contentRoots = {std::string(KC_TEST_DATA) + "/kitchen/peeling", KC_CONTENT_BUILD_DIR,
                          KC_SOURCE_CONTENT};
        o.scenes = {"scenes/main.json"};
        for (auto& s : scenes) o.scenes.push_back(s);
        o.persistPreferences = false;
        o.seed = 5;
        o.game = std::make_unique<PeelTestModule>();
        return std::make_unique<eng::Runtime>(std::move(o));
    }

    void frame() { runtime->frame(kFrame); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    /// Runs frames until `done` holds, at most `limit` of them; false if it never did.
    template <class F>
    bool until(F&& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    /// One frame with the mouse at world point `at`; `button`: -1 unchanged, 0 up, 1 down.
    void mouse(eng::Vec3 at, int button = -1) {
        engine.input.mouseMove({640 + at.x * kPixelsPerUnit, 360 + at.y * kPixelsPerUnit});
        if (button >= 0) engine.input.mouseButtonEvent(0, button == 1);
        frame();
    }

    kc::CarotteState& carrot(const std::string& path = "Carrot") {
        return *engine.find(path)->getComponent<kc::CarotteState>();
    }
    static const kc::LinearRange& range(kc::CarotteState& c) {
        return *c.gameObject().getComponent<kc::LinearRange>();
    }
    static float maskPos(kc::CarotteState& c) {
        return range(c).WorldToLinearPos(c.maskObj->transform().position());
    }
    static float peelerPos(kc::CarotteState& c) {
        return range(c).WorldToLinearPos(c.peelerObj->transform().position());
    }
    static kc::DragLinear& drag(kc::CarotteState& c) {
        return *c.peelerObj->getComponent<kc::DragLinear>();
    }
    /// The world point at linear position `x` of the carrot's line, `above` units off it.
    static eng::Vec3 onLine(kc::CarotteState& c, float x, float above = 1.0f) {
        eng::Vec3 p = range(c).LinearToWorldPos(x);
        p.y += above;
        return p;
    }
    /// Waits for the carrot's side to be playable (a peeler on it).
    bool waitForPeeler(kc::CarotteState& c) {
        return until([&] { return bool(c.peelerObj); });
    }
    size_t count(const std::string& kind) const {
        size_t n = 0;
        for (const auto& e : trace) n += e["event"] == kind;
        return n;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& e : trace)
            if (e["event"] == "log" && e["level"] != "message") out.push_back(e["text"]);
        return out;
    }
};

}  // namespace test
