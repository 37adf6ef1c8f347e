// The kitchen step tests' world: the game's own main scene and one real step scene, without
// art (physics is the world hit test), driven frame by frame with the mouse. Frames last one
// physics step, so each frame runs exactly one fixed update. The trace is kept in memory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "tests/game/game_test_module.h"
#include "tests/support/frame_driver.h"

namespace test {

/// The application's editor key stands in the step scenes; the game's tests do without the
/// application, so an inert one takes its place.
class EditorWinKey : public eng::Component {
    KC_COMPONENT(EditorWinKey)
public:
    std::string key = "w";
    static void describe(eng::Fields<EditorWinKey>& f) { KC_FIELDS(f, key); }
};

class KitchenTestModule : public GameTestModule {
public:
    void registerTypes(eng::TypeRegistry& registry) override {
        GameTestModule::registerTypes(registry);
        eng::registerComponents<EditorWinKey>(registry);
    }
};

struct KitchenStepWorld : FrameDriver {
    explicit KitchenStepWorld(const std::string& scene) : FrameDriver(makeRuntime(scene)) {
        EXPECT_TRUE(runtime->start()) << runtime->error();
        frames(3);  // the scene manager opens build index 1, the step, and it starts
    }

    static std::unique_ptr<eng::Runtime> makeRuntime(const std::string& scene) {
        eng::RuntimeOptions o =
            gameTestOptions({KC_CONTENT_BUILD_DIR, KC_SOURCE_CONTENT}, {"scenes/main.json", scene});
        o.seed = 3;
        o.game = std::make_unique<KitchenTestModule>();
        return std::make_unique<eng::Runtime>(std::move(o));
    }

    /// Screen pixels of a world point, as the main camera sees it.
    eng::Vec2 px(eng::Vec2 world) const {
        eng::Camera* cam = eng::Camera::main();
        return cam ? cam->worldToScreenPoint({world.x, world.y, 0}).xy() : world;
    }
    /// Moves the mouse to a world point; button: -1 no change, 0 up, 1 down.
    void mouse(eng::Vec2 world, int button = -1) {
        const eng::Vec2 at = px(world);
        frame([&](eng::Input& in) {
            in.setMousePresent(true);
            in.mouseMove(at);
            if (button >= 0) in.mouseButtonEvent(0, button == 1);
        });
    }
    template <class T>
    T& get(const std::string& path) {
        eng::GameObject* o = engine.find(path);
        EXPECT_NE(o, nullptr) << path;
        T* c = o ? o->getComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    size_t logLines(const std::string& level) const {
        size_t n = 0;
        for (const auto& e : trace)
            if (e["event"] == "log" && e.value("level", std::string()) == level) ++n;
        return n;
    }
    using FrameDriver::soundRequests;
    /// Sounds asked for on a definition by one owner, heard or thinned out.
    size_t soundRequests(const std::string& definition, const std::string& owner) const {
        size_t n = 0;
        for (const auto& e : trace)
            if ((e["event"] == "sound.play" || e["event"] == "sound.refused") &&
                e.value("definition", std::string()) == definition &&
                e.value("owner", std::string()) == owner)
                ++n;
        return n;
    }
};

}  // namespace test
