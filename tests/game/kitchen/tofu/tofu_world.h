// What the tofu tests share: the game's runtime without art on the cutting fixture (the
// game's own block template, board, knife and watcher), driven frame by frame with the mouse
// or fingers. Frames last one physics step. The camera shows 80 pixels a unit, centred.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/runtime/runtime.h"
#include "game/game_module.h"
#include "game/kitchen/tofu/cut_scene_manager.h"
#include "game/kitchen/tofu/move_knife.h"
#include "game/kitchen/tofu/tofu_touch_script.h"

namespace test {

struct TofuWorld {
    static constexpr double kFrame = 0.02;

    std::unique_ptr<eng::Runtime> runtime;
    eng::Engine& engine;

    explicit TofuWorld(const std::string& scene = "step_cutting.json")
        : runtime(makeRuntime(scene)), engine(runtime->engine()) {
        EXPECT_TRUE(runtime->start()) << runtime->error();
        engine.scenes.setActiveScene(engine.scenes.loadSceneNow(scene));
        frame();
    }

    static std::unique_ptr<eng::Runtime> makeRuntime(const std::string& scene) {
        eng::RuntimeOptions o;
        o.contentRoots = {std::string(KC_TEST_DATA) + "/kitchen/tofu", KC_CONTENT_BUILD_DIR,
                          KC_SOURCE_CONTENT};
        o.scenes = {"main.json", scene};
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
    static eng::Vec2 px(float x, float y) { return {640 + x * 80, 360 + y * 80}; }
    void mouse(eng::Vec2 world, int button = -1) {  // button: -1 no change, 0 up, 1 down
        frame([&](eng::Input& in) {
            in.setMousePresent(true);
            in.mouseMove(px(world.x, world.y));
            if (button >= 0) in.mouseButtonEvent(0, button == 1);
        });
    }
    /// Presses at `from` and drags to `to` over `n` frames, without releasing.
    void stroke(eng::Vec2 from, eng::Vec2 to, int n = 20) {
        mouse(from);
        mouse(from, 1);
        for (int i = 1; i <= n; ++i) mouse(from + (to - from) * (float(i) / float(n)));
    }

    kc::MoveKnife& knife() { return *engine.find("Knife")->getComponent<kc::MoveKnife>(); }
    kc::CutSceneManager& manager() {
        return *engine.find("Cut Scene Manager")->getComponent<kc::CutSceneManager>();
    }
    /// Piece `i` (1..5) of the block now on the board (or of the first block).
    kc::TofuTouchScript& piece(int i, eng::GameObject* block = nullptr) {
        if (!block) block = manager().currentCutGroup.get();
        if (!block) block = engine.find("Tofu Block");
        return *block->find("Piece " + std::to_string(i))->getComponent<kc::TofuTouchScript>();
    }
    /// The world x of the line at the right edge of piece `i` (1..4) of a block at x 0.
    static float lineX(int i) { return -2.8f + 1.4f * float(i - 1) + 0.7f; }
    static constexpr float kLineTop = 0.25f, kLineBottom = -2.25f;  // the block lies at -1
};

}  // namespace test
