// The cabbage step's script wins it on 16:9, 4:3 and 21:9 screens: it tears the front leaves off
// one by one, the step asks for its success scene and nothing goes wrong on the way.
#include <gtest/gtest.h>

#include <fstream>
#include <utility>

#include "tests/app/app_run.h"

TEST(CabbageScript, WinsTheStepOnEveryScreenShape) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{960, 720}, std::pair{1680, 720}}) {
        test::AppRun app;
        app.settings.buildList = "builds/cabbage.json";
        app.settings.width = w;
        app.settings.height = h;
        app.options.scriptPath = std::string(KC_SOURCE_CONTENT) + "/scripts/chou.json";
        std::string error;
        ASSERT_EQ(app.run(error), eng::RunOk) << w << "x" << h << ": " << error;
        bool won = false;
        std::vector<std::string> problems;
        std::ifstream in(app.options.tracePath);
        for (std::string l; std::getline(in, l);) {
            auto j = eng::Json::parse(l);
            if (j["event"] == "scene.requested" && j["scene"] == "timer") won = true;
            if (j["event"] == "log" && j["level"] != "message") problems.push_back(j["text"]);
        }
        EXPECT_TRUE(won) << w << "x" << h;
        EXPECT_TRUE(problems.empty()) << w << "x" << h << ": " << problems.front();
    }
}
