// The bubble demo scene played by the headless runner with a script that taps the first
// button: the trace reads as the story of the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/headless/runner.h"
#include "engine/runtime/runtime.h"
#include "game/ui/bubble_demo.h"
#include "tests/game/game_test_module.h"
#include "tests/game/ui/bubble_fixture.h"
#include "tests/support/temp_dir.h"

// The run is driven from outside by a script file and judged from outside by its trace file: each
// JSON line is parsed, the bubble events become short lines of text, and these are compared in
// order.
TEST(BubbleDemo, TappingABubbleButtonRunsItsActionInAScriptedRun) {
    const auto dir = test::uniqueTempPath("bubble-demo");
    std::filesystem::create_directories(dir);
    eng::RuntimeOptions settings;
    for (auto& r : test::bubbleContentRoots()) settings.contentRoots.push_back(r.string());
    settings.buildList = "bubble_demo_build.json";
    settings.prefsPath = (dir / "prefs.json").string();
    settings.game = std::make_unique<test::GameTestModule>();
    eng::RunOptions o;
    o.scriptPath = std::string(KC_TEST_DATA) + "/ui/tap_yes.json";
    o.tracePath = (dir / "trace.jsonl").string();
    // The options own the game module through a unique_ptr, so they can only be moved; `settings`
    // must not be used after this.
    auto runtime = std::make_unique<eng::Runtime>(std::move(settings));
    {
        // The inner block ends the runner before the trace is read, while the runtime lives on for
        // the look at the scene below.
        eng::HeadlessRunner runner(*runtime, o);
        ASSERT_EQ(runner.run(), eng::RunOk) << runner.error();
    }

    std::vector<std::string> story;
    std::vector<double> buttonDelays;
    std::vector<std::string> clips;
    std::ifstream in(o.tracePath);
    for (std::string line; std::getline(in, line);) {
        eng::Json e = eng::Json::parse(line);
        std::string ev = e["event"];
        // A warning or error fails the test without stopping it, so the rest of the story is still
        // compared.
        if (ev == "log" && e["level"] != "message") ADD_FAILURE() << line;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (ev.rfind("bubble.", 0) != 0) continue;
        story.push_back(ev + (e.contains("kind") ? " " + e["kind"].get<std::string>() : "") + " " +
                        e["text"].get<std::string>());
        if (ev == "bubble.button") buttonDelays.push_back(e["delay"]);
        // A message without a clip adds an empty string, so `clips` keeps one entry per message.
        if (ev == "bubble.message") clips.push_back(e.value("clip", ""));
    }
    EXPECT_EQ(story, (std::vector<std::string>{
                         "bubble.button Yes!",
                         "bubble.button Not yet",
                         "bubble.message Are you ready to cook?",
                         "bubble.clicked Yes!",
                         "bubble.cleared button Yes!",
                         "bubble.cleared button Not yet",
                         "bubble.cleared message Are you ready to cook?",
                         "bubble.message Let's cook!",
                     }));
    ASSERT_EQ(buttonDelays.size(), 2u);
    EXPECT_DOUBLE_EQ(buttonDelays[0], 0);
    EXPECT_NEAR(buttonDelays[1], 0.3, 1e-6);
    EXPECT_EQ(clips,
              (std::vector<std::string>{"voice/en/ready_to_cook.ogg", "voice/en/lets_cook.ogg"}));

    auto* demo = runtime->engine().findObjectOfType<kc::BubbleDemo>();
    ASSERT_TRUE(demo);
    EXPECT_EQ(demo->chosen, 0);
    // The runtime goes before its directory does, and `demo` dangles from here on.
    runtime.reset();
    std::filesystem::remove_all(dir);
}
