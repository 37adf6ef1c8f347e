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
#include "tests/support/frame_driver.h"

namespace test {

struct TofuWorld : FrameDriver {
    explicit TofuWorld(const std::string& scene = "step_cutting.json")
        : FrameDriver(makeRuntime({std::string(KC_TEST_DATA) + "/kitchen/tofu",
                                   KC_CONTENT_BUILD_DIR, KC_SOURCE_CONTENT},
                                  {"main.json", scene})) {
        open(scene);
    }

    static eng::Vec2 px(float x, float y) { return {640 + x * 80, 360 + y * 80}; }
    /// The mouse at a world point; button: -1 no change, 0 up, 1 down.
    void mouse(eng::Vec2 world, int button = -1) {
        FrameDriver::mouse(px(world.x, world.y), button);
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
