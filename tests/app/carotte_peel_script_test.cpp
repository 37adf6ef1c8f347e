// The carrot-peeling script wins its step on the peeling build list, on screens of 16:9, 4:3
// and 21:9: every carrot is peeled on both sides, the idle hand shows the stroke once, and
// nothing logs a fault.
#include <gtest/gtest.h>

#include "tests/app/app_run.h"

TEST(CarottePeelScript, PeelsBothCarrotsAndWinsTheStepOnEveryScreenShape) {
    for (const auto& [width, height] : test::kScreenShapes) {
        bool won = false;
        int hints = 0, demos = 0;
        std::vector<std::string> faults;
        for (const auto& j :
             test::playScript("builds/peeling.json", "carotte_peel.json", width, height)) {
            const std::string ev = j["event"];
            if (ev == "scene.requested" && j["scene"] == "timer") won = true;
            if (ev == "bubble.message" && j.value("clip", "") == "voice/en/peel_the_carrot.ogg")
                ++hints;
            if (ev == "demo.shown") ++demos;
            if (ev == "log" && j["level"] != "message") faults.push_back(j["text"]);
        }
        EXPECT_TRUE(won) << width;
        // Said as the step opens, and again with the hand the script idles for.
        EXPECT_EQ(hints, 2) << width;
        EXPECT_EQ(demos, 1) << width;
        EXPECT_TRUE(faults.empty()) << width << ": " << faults.front();
    }
}
