// What the donation tests share: the game's real main scene beside one first scene, with
// the win-scene fixture and the real donation screen in the build list; art loaded so the
// interface is laid out (1280 x 720); frames of 1/50 s; the trace in memory.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/runtime/runtime.h"
#include "game/donation/parental_gate.h"
#include "game/flow/game_scene_manager.h"
#include "tests/game/game_test_module.h"
#include "tests/support/frame_driver.h"
#include "tests/support/log_capture.h"

namespace test {

// The log is captured from before the runtime is made until after it is gone.
struct DonationLog {
    LogCapture log{eng::LogLevel::Message};
};

struct DonationWorld : DonationLog, FrameDriver {
    DonationWorld(const std::string& first, int platform, bool editor)
        : FrameDriver(make(first, platform, editor)) {
        EXPECT_TRUE(runtime->start()) << runtime->error();
        run(1);  // the first scene opens through the scene manager
    }
    static std::unique_ptr<eng::Runtime> make(const std::string& first, int platform, bool editor) {
        std::vector<std::string> scenes{"scenes/main.json", first};
        for (const char* s : {"end_win.json", "scenes/donate.json"})
            if (first != s) scenes.push_back(s);
        eng::RuntimeOptions o = gameTestOptions(
            {std::string(KC_TEST_DATA) + "/donation", KC_CONTENT_BUILD_DIR, KC_SOURCE_CONTENT},
            scenes);
        o.loadArt = true;
        o.platform = platform;
        o.editor = editor;
        return std::make_unique<eng::Runtime>(std::move(o));
    }

    bool active(const std::string& name) const {
        eng::GameObject* o = object(name);
        return o && o->activeInHierarchy();
    }
    eng::Vec2 centreOf(const std::string& name) {
        eng::GameObject* o = object(name);
        auto r = o ? engine.screenRectOf(*o) : std::nullopt;
        EXPECT_TRUE(r) << name;
        return r ? eng::Vec2{r->x + r->w / 2, r->y + r->h / 2} : eng::Vec2{};
    }
    void click(eng::Vec2 at) {
        for (bool down : {true, false})
            frame([&](eng::Input& in) {
                in.setMousePresent(true);
                in.mouseMove(at);
                in.mouseButtonEvent(0, down);
            });
    }
    void click(const std::string& name) { click(centreOf(name)); }
    void open(const std::string& scene) {
        kc::GameSceneManager::instance->LoadScene(scene);
        run(1);
    }
    kc::ParentalGate& gate() { return *object("Parental Gate")->getComponent<kc::ParentalGate>(); }
    /// Types the number the gate asks for on its keypad, as a grown-up does.
    void passGate() {
        std::string digits = gate().expected;
        for (char d : digits) click("Key " + std::string(1, d));
    }
    const std::vector<std::string>& logs() const { return log.lines; }
};

}  // namespace test
