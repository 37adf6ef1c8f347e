// What the bubble tests share: the runtime with the interface (art and font loaded, no GL),
// the animator and the audio service (silent output, which still keeps sources' time), the
// real bubble templates on a 1280 x 720 screen, and the trace caught in memory.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/render/ui_canvas.h"
#include "engine/render/ui_graphics.h"
#include "engine/runtime/runtime.h"
#include "game/ui/bubble.h"
#include "game/ui/bubble_manager.h"
#include "game/ui/bubble_messages.h"
#include "tests/game/game_test_module.h"

namespace test {

inline std::vector<std::filesystem::path> bubbleContentRoots() {
    return {std::string(KC_TEST_DATA) + "/ui", KC_CONTENT_BUILD_DIR, KC_SOURCE_CONTENT};
}

struct BubbleWorld {
    static constexpr float kFrame = 1.0f / 64;  // exact in binary: times add up exactly

    std::unique_ptr<eng::Runtime> runtime;
    eng::Engine& engine;
    std::vector<eng::Json> trace;

    /// `firstRoots` are searched before the usual content (a test's own files).
    explicit BubbleWorld(const std::string& mainScene = "scenes/bubble_stage.json",
                         const std::vector<std::string>& firstRoots = {})
        : runtime(makeRuntime(mainScene, firstRoots)), engine(runtime->engine()) {
        engine.input.setMousePresent(true);
        engine.traceSink = [this](std::string_view ev, eng::Json f) {
            f["event"] = ev;
            trace.push_back(std::move(f));
        };
        EXPECT_TRUE(runtime->start()) << runtime->error();
    }

    static std::unique_ptr<eng::Runtime> makeRuntime(const std::string& mainScene,
                                                     const std::vector<std::string>& firstRoots) {
        eng::RuntimeOptions o;
        o.contentRoots = firstRoots;
        for (auto& r : bubbleContentRoots()) o.contentRoots.push_back(r.string());
        o.scenes = {mainScene};
        o.persistPreferences = false;
        o.game = std::make_unique<GameTestModule>();
        return std::make_unique<eng::Runtime>(std::move(o));
    }

    kc::BubbleMessages& service() { return *kc::BubbleMessages::instance; }
    kc::MessageLayer& base() { return service().baseLayer(); }
    kc::BubbleManager& manager() {
        return *service().gameObject().getComponent<kc::BubbleManager>();
    }

    void frame() { runtime->frame(kFrame); }
    void run(double seconds) {
        for (int i = 0, n = int(seconds / kFrame + 0.5); i < n; ++i) frame();
    }

    /// Every bubble object under a container, leaving ones included, in order.
    std::vector<eng::GameObject*> bubblesIn(const eng::Ref<eng::GameObject>& container) {
        std::vector<eng::GameObject*> out;
        for (auto& c : container->children())
            if (!c->isDestroying()) out.push_back(c.get());
        return out;
    }
    std::vector<eng::GameObject*> messageBubbles() { return bubblesIn(manager().messageContainer); }
    std::vector<eng::GameObject*> buttonBubbles() { return bubblesIn(manager().buttonContainer); }

    static std::string textOf(const eng::GameObject* bubble) {
        return bubble->getComponentInChildren<eng::ui::Text>(true)->text;
    }
    static float scaleOf(const eng::GameObject* bubble) {
        return bubble->transform().localScale().x;
    }
    static bool leaving(const eng::GameObject* bubble) {
        return bubble->getComponent<kc::Bubble>()->destroy;
    }

    /// A mouse click (press, then release in the next frame) at a screen point.
    void click(eng::Vec2 screen) {
        runtime->setInputSource([screen](eng::Engine& e, double) {
            e.input.mouseMove(screen);
            e.input.mouseButtonEvent(0, true);
            return true;
        });
        runtime->frame(kFrame);
        runtime->setInputSource([](eng::Engine& e, double) {
            e.input.mouseButtonEvent(0, false);
            return true;
        });
        runtime->frame(kFrame);
        runtime->setInputSource(nullptr);
    }
    /// The centre of an interface object on screen.
    eng::Vec2 centreOf(eng::GameObject* obj) {
        auto r = engine.screenRectOf(*obj);
        EXPECT_TRUE(r) << obj->path();
        return r ? eng::Vec2{r->x + r->w / 2, r->y + r->h / 2} : eng::Vec2{};
    }

    /// The bubble events of the trace as "event kind text" lines: a story to compare.
    std::vector<std::string> story() const {
        std::vector<std::string> out;
        for (const eng::Json& e : trace) {
            std::string ev = e["event"];
            if (ev.rfind("bubble.", 0) != 0) continue;
            std::string line = ev;
            if (e.contains("kind")) line += " " + e["kind"].get<std::string>();
            if (e.contains("text") && e["text"].is_string())
                line += " " + e["text"].get<std::string>();
            out.push_back(line);
        }
        return out;
    }
};

/// Catches warnings and errors of the log while alive.
struct LogCatcher {
    std::vector<std::string> lines;
    int id;
    LogCatcher() {
        eng::setLogToStderr(false);
        id = eng::addLogSink([this](eng::LogLevel l, std::string_view t) {
            if (l != eng::LogLevel::Message) lines.emplace_back(t);
        });
    }
    ~LogCatcher() {
        eng::removeLogSink(id);
        eng::setLogToStderr(true);
    }
};

}  // namespace test
