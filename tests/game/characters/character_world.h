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
#include "tests/support/frame_driver.h"
#include "tests/support/log_capture.h"

namespace test {

struct CharacterWorld : FrameDriver {
    float pixelsPerUnit = 80;  // 720 pixels high over twice the camera's size

    /// Opens `scene` (content-relative) beside the test main scene; the camera's
    /// orthographic size gives the pixel scale.
    explicit CharacterWorld(const std::string& scene, float orthographicSize = 4.5f)
        : FrameDriver(makeRuntime(
              {(std::filesystem::path(KC_TEST_DATA).parent_path() / "characters" / "data").string(),
               KC_CONTENT_BUILD_DIR, KC_SOURCE_CONTENT},
              {"main.json", scene, "step_first.json"})) {
        pixelsPerUnit = 360 / orthographicSize;
        open(scene);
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
};

}  // namespace test
