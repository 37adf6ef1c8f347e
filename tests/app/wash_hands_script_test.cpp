// The washing scene's script washes the hands headless at 16:9, 4:3 and 21:9: the hint is
// spoken first, the tap opens, the next hint follows, and after a second of washing the
// game asks for the dial scene.
#include <gtest/gtest.h>

#include "tests/app/app_run.h"

TEST(WashHandsScript, OpensTheTapWashesAndReachesTheDial) {
    for (const auto& size : test::kScreenShapes) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        std::vector<std::string> story, errors;
        for (const auto& j :
             test::playScript("builds/washing.json", "wash_hands.json", size.first, size.second)) {
            const std::string ev = j["event"];
            if (ev == "bubble.message" && !j.value("reused", false))
                story.push_back(j.value("clip", std::string()));
            if (ev == "scene.requested")
                story.push_back("request " + j["scene"].get<std::string>());
            if (ev == "log" && j["level"] == "error") errors.push_back(j["text"]);
        }
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
        EXPECT_EQ(story, (std::vector<std::string>{
                             "request start_wash_hands", "voice/en/open_the_tap.ogg",
                             "voice/en/wash_in_the_water.ogg", "request start_rewind_chrono",
                             "voice/en/wind_the_clock.ogg"}));
    }
}
