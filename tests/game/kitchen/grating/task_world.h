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
#include "tests/support/frame_driver.h"

namespace test {

struct TaskWorld : FrameDriver {
    static constexpr float kPixelsPerUnit = 80;  // 720 pixels over the camera's 9 units

    /// Opens `scene` of the fixture folder `task` (tests/game/data/kitchen/<task>); `more`
    /// scenes of that folder join the build list, for scene requests.
    TaskWorld(const std::string& task, const std::string& scene,
              const std::vector<std::string>& more = {})
        : FrameDriver(makeTaskRuntime(task, scene, more)) {
        open(scene);
    }

    static std::unique_ptr<eng::Runtime> makeTaskRuntime(const std::string& task,
                                                         const std::string& scene,
                                                         const std::vector<std::string>& more) {
        const std::filesystem::path data(KC_TEST_DATA);
        std::vector<std::string> scenes = {"main.json", scene, "step_first.json"};
        scenes.insert(scenes.end(), more.begin(), more.end());
        return makeRuntime({(data / "kitchen" / task).string(),
                            (data.parent_path() / "characters" / "data").string(),
                            KC_CONTENT_BUILD_DIR, KC_SOURCE_CONTENT},
                           scenes);
    }

    /// Screen pixels of a world point (the camera at the origin, 1280x720).
    static eng::Vec2 px(float x, float y) {
        return {640 + x * kPixelsPerUnit, 360 + y * kPixelsPerUnit};
    }
    /// Trace events of one kind whose "scene" field matches.
    size_t sceneEvents(const std::string& kind, const std::string& scene) const {
        size_t n = 0;
        for (const auto& e : trace)
            if (e["event"] == kind && e.value("scene", std::string()) == scene) ++n;
        return n;
    }
};

}  // namespace test
