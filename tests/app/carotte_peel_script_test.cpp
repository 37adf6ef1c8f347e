// The carrot-peeling script wins its step on the peeling build list, on screens of 16:9, 4:3
// and 21:9: every carrot is peeled on both sides, the idle hand shows the stroke once, and
// nothing logs a fault.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/app_run.h"

TEST(CarottePeelScript, PeelsBothCarrotsAndWinsTheStepOnEveryScreenShape) {
    struct Size {
        int width, height;
    } sizes[] = {{1280, 720}, {960, 720}, {1680, 720}};
    for (const auto& s : sizes) {
        test::AppRun app;
        app.settings.buildList = "builds/peeling.json";
        app.settings.width = s.width;
        app.settings.height = s.height;
        app.options.scriptPath = std::string(KC_SOURCE_CONTENT) + "/scripts/carotte_peel.json";
        std::string error;
        ASSERT_EQ(app.run(error), eng::RunOk) << error << " at " << s.width;
        bool won = false;
        int hints = 0, demos = 0;
        std::vector<std::string> faults;
        std::ifstream in(app.options.tracePath);
        for (std::string l; std::getline(in, l);) {
            auto j = eng::Json::parse(l);
            const std::string ev = j["event"];
            if (ev == "scene.requested" && j["scene"] == "timer") won = true;
            if (ev == "bubble.message" && j.value("clip", "") == "voice/en/peel_the_carrot.ogg")
                ++hints;
            if (ev == "demo.shown") ++demos;
            if (ev == "log" && j["level"] != "message") faults.push_back(j["text"]);
        }
        EXPECT_TRUE(won) << s.width;
        // Said as the step opens, and again with the hand the script idles for.
        EXPECT_EQ(hints, 2) << s.width;
        EXPECT_EQ(demos, 1) << s.width;
        EXPECT_TRUE(faults.empty()) << s.width << ": " << faults.front();
    }
}
