// The washing scene's script washes the hands headless at 16:9, 4:3 and 21:9: the hint is
// spoken first, the tap opens, the next hint follows, and after a second of washing the
// game asks for the dial scene.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/app_run.h"

TEST(WashHandsScript, OpensTheTapWashesAndReachesTheDial) {
    for (const auto& size : {std::pair{1280, 720}, std::pair{960, 720}, std::pair{1680, 720}}) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        test::AppRun app;
        app.settings.buildList = "builds/washing.json";
        app.settings.width = size.first;
        app.settings.height = size.second;
        app.options.scriptPath = std::string(KC_SOURCE_CONTENT) + "/scripts/wash_hands.json";
        std::string error;
        ASSERT_EQ(app.run(error), eng::RunOk) << error;
        std::vector<std::string> story, errors;
        std::ifstream in(app.options.tracePath);
        for (std::string l; std::getline(in, l);) {
            auto j = eng::Json::parse(l);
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
