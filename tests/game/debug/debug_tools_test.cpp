// The hidden debug menu: its opening hold times, the skip button in a step, a result scene
// and elsewhere, the reset, and the key toggle.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/ui_events.h"
#include "game/debug/debug_tools.h"
#include "game/flow/game_scene_manager.h"
#include "game/flow/game_state.h"
#include "game/flow/next_step_with_delay.h"
#include "game/flow/persistent_data.h"
#include "tests/game/game_test_module.h"
#include "tests/support/log_capture.h"

namespace {
// Runs the debug main scene with one first scene behind it, in frames of 1/50 s, and records each
// scene the engine is asked for. `runtime` is declared before `e` because `e` refers to the engine
// inside it. The trace sink holds `this`, so an object of this type must stay where it was built.
struct DebugWorld {
    static constexpr float kFrame = 0.02f;
    std::unique_ptr<eng::Runtime> runtime;
    eng::Engine& e;
    std::vector<std::string> requested;
    explicit DebugWorld(const std::string& first, bool editor = false)
        : runtime(make(first, editor)), e(runtime->engine()) {
        // Installed before the start, so that requests made while the first scene opens are
        // recorded too.
        e.traceSink = [this](std::string_view ev, eng::Json f) {
            if (ev == "scene.requested") requested.push_back(f["scene"]);
        };
        EXPECT_TRUE(runtime->start()) << runtime->error();
        frames(20);
    }
    static std::unique_ptr<eng::Runtime> make(const std::string& first, bool editor) {
        std::vector<std::string> scenes{"debug_main.json", first};
        for (const char* s : {"timer", "end_door"})
            scenes.push_back(std::string("scenes/") + s + ".json");
        eng::RuntimeOptions o = test::gameTestOptions(
            {std::string(KC_TEST_DATA) + "/donation", KC_SOURCE_CONTENT}, scenes);
        o.editor = editor;
        return std::make_unique<eng::Runtime>(std::move(o));
    }
    // The same input function runs in each of the `n` frames, so a single key or finger event is
    // sent with `n` = 1 and the time it is held comes from a second call without input.
    void frames(int n, const std::function<void(eng::Input&)>& input = {}) {
        for (int i = 0; i < n; ++i) {
            runtime->setInputSource([&](eng::Engine& en, double) {
                if (input) input(en.input);
                return true;
            });
            runtime->frame(kFrame);
        }
        // The source refers to `input`, which lives only as long as this call, so it has to be
        // removed before returning.
        runtime->setInputSource(nullptr);
    }
    bool menuOpen() { return kc::DebugMenuState::instance->debugMenu->activeSelf(); }
    // The name must be that of a button directly under the panel; the result of the lookup is used
    // without a check.
    eng::ui::Button& button(const std::string& name) {
        return *e.find("Debug/Debug Menu/SafeZone/Debug Panel/" + name)
                    ->getComponent<eng::ui::Button>();
    }
};
}  // namespace

TEST(DebugTools, TheKeyChordOpensTheMenuOnlyWhenHeldMoreThanASecond) {
    for (auto [seconds, opens] : {std::pair{0.9f, false}, {1.1f, true}}) {
        SCOPED_TRACE(seconds);
        DebugWorld w("plain_debug.json");
        EXPECT_FALSE(w.menuOpen());
        w.frames(1, [](eng::Input& in) {
            in.keyEvent("left ctrl", true);
            in.keyEvent("right shift", true);
        });
        // The press frame counts as well: 0.9 s is 45 frames, 1 above and 44 here. Adding 0.5
        // rounds to the nearest frame, since a float division may land just under the whole
        // number.
        w.frames(int(seconds / DebugWorld::kFrame + 0.5f) - 1);
        w.frames(1, [](eng::Input& in) { in.keyEvent("left ctrl", false); });
        // Two more seconds with only shift held. If the count went on after ctrl was let go, the
        // 0.9 s case would open the menu here; in the 1.1 s case the menu must still be open.
        w.frames(100);
        EXPECT_EQ(w.menuOpen(), opens);
    }
}

TEST(DebugTools, FourFingersMustStayDownMoreThanFiveSeconds) {
    DebugWorld w("plain_debug.json");
    auto down = [&](int fingers) {
        w.frames(1, [&](eng::Input& in) {
            for (int f = 0; f < fingers; ++f)
                in.touchEvent(f, eng::TouchPhase::Began, {100.f + f * 50, 300});
        });
    };
    // Without a restart of the count, the 3 s here and the 4 s after the break would add up to
    // more than five and the first check would find the menu open. The last 60 frames bring the
    // second hold alone to 261 frames, 5.22 s.
    down(4);
    w.frames(150);  // 3 s
    w.frames(1, [](eng::Input& in) { in.touchEvent(3, eng::TouchPhase::Ended, {250, 300}); });
    w.frames(1);    // three fingers
    down(4);        // the fourth finger comes back: the count starts over
    w.frames(200);  // 4 s
    EXPECT_FALSE(w.menuOpen());
    w.frames(60);
    EXPECT_TRUE(w.menuOpen());
}

TEST(DebugTools, InTheEditorTheChordOpensTheMenuAtOnce) {
    DebugWorld w("plain_debug.json", true);
    // One frame is enough in editor mode. The sides are swapped against the other chord test:
    // either ctrl goes with the opposite shift.
    w.frames(1, [](eng::Input& in) {
        in.keyEvent("right ctrl", true);
        in.keyEvent("left shift", true);
    });
    EXPECT_TRUE(w.menuOpen());
}

TEST(DebugTools, SkipJumpsAStepToItsSuccessOrEndsAResultWaitAndIsOffElsewhere) {
    {
        DebugWorld w("step_tofu.json");
        // Opens the menu directly, without the chord; the two frames after it let the skip button
        // work out whether it applies to this scene.
        kc::DebugMenuState::instance->debugMenu->setActive(true);
        w.frames(2);
        ASSERT_TRUE(w.button("Debug Skip").interactable);
        w.button("Debug Skip").click();
        w.frames(2);
        // The expected name is read from the current step, so the test does not depend on which
        // scene follows it.
        EXPECT_EQ(w.requested.back(), kc::GameSceneUtils::GetSceneName(
                                          kc::GameState::instance->currentStep->successScene));
    }
    {
        DebugWorld w("result_debug.json");
        kc::DebugMenuState::instance->debugMenu->setActive(true);
        w.frames(2);
        ASSERT_TRUE(w.button("Debug Skip").interactable);
        w.button("Debug Skip").click();
        // Checked without a frame in between: the click itself uses up the wait, and moving on is
        // left to the scene's own timer.
        EXPECT_LE(w.e.findObjectOfType<kc::NextStepWithDelay>()->remainingTime, 0);
    }
    {
        DebugWorld w("plain_debug.json");
        kc::DebugMenuState::instance->debugMenu->setActive(true);
        w.frames(2);
        EXPECT_FALSE(w.button("Debug Skip").interactable);
    }
}

TEST(DebugTools, ResetErasesTheFlagsAndF1HidesTheButtons) {
    DebugWorld w("plain_debug.json");
    kc::PersistentData::HasDonated(true);
    kc::DebugMenuState::instance->debugMenu->setActive(true);
    w.frames(2);
    // Captured from here on, so the count covers this click alone.
    test::LogCapture log(eng::LogLevel::Message);
    w.button("Debug Reset").click();
    EXPECT_FALSE(kc::PersistentData::HasDonated());
    EXPECT_EQ(log.count("RESET ALL SAVED DATA"), 1u);
    eng::GameObject* panel = w.e.find("Debug/Debug Menu/SafeZone/Debug Panel");
    // The key works on its press, not while it is held, so the release frame below is needed
    // before a second press can count. Hiding only deactivates the panel, which is why the same
    // pointer serves for both checks.
    w.frames(1, [](eng::Input& in) { in.keyEvent("f1", true); });
    EXPECT_FALSE(panel->activeSelf());
    w.frames(1, [](eng::Input& in) { in.keyEvent("f1", false); });
    w.frames(1, [](eng::Input& in) { in.keyEvent("f1", true); });
    EXPECT_TRUE(panel->activeSelf());
}
