// The grating step's script wins it headless at 16:9, 4:3 and 21:9: the carrot is grated,
// its end sound plays, the hint is spoken first and the step goes on to the timer scene.
#include <gtest/gtest.h>

#include "tests/app/app_run.h"

TEST(CarotteRapeScript, GratesTheCarrotAndReachesTheTimerOnEveryScreenShape) {
    for (const auto& size : test::kScreenShapes) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        double hintAt = -1, doneAt = -1, timerAt = -1;
        std::vector<std::string> errors;
        for (const auto& j : test::playScript("builds/grating.json", "carotte_rape.json",
                                              size.first, size.second)) {
            const std::string ev = j["event"];
            if (ev == "bubble.message" && hintAt < 0 &&
                j.value("clip", "") == "voice/en/grate_the_carrot.ogg")
                hintAt = j["time"];
            if (ev == "sound.play" && j["definition"] == "grate_done") doneAt = j["time"];
            if (ev == "scene.requested" && j["scene"] == "timer") timerAt = j["time"];
            if (ev == "log" && j["level"] == "error") errors.push_back(j["text"]);
        }
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
        EXPECT_GE(hintAt, 0);
        EXPECT_LT(hintAt, 1.0);  // spoken as the step starts
        ASSERT_GT(doneAt, 0);
        EXPECT_NEAR(timerAt - doneAt, 2.0, 0.1);  // after the hands' timeline
    }
}
