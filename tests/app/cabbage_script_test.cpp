// The cabbage step's script wins it on 16:9, 4:3 and 21:9 screens: it tears the front leaves off
// one by one, the step asks for its success scene and nothing goes wrong on the way.
#include <gtest/gtest.h>

#include "tests/app/app_run.h"

TEST(CabbageScript, WinsTheStepOnEveryScreenShape) {
    for (auto [w, h] : test::kScreenShapes) {
        bool won = false;
        std::vector<std::string> problems;
        for (const auto& j : test::playScript("builds/cabbage.json", "chou.json", w, h)) {
            if (j["event"] == "scene.requested" && j["scene"] == "timer") won = true;
            if (j["event"] == "log" && j["level"] != "message") problems.push_back(j["text"]);
        }
        EXPECT_TRUE(won) << w << "x" << h;
        EXPECT_TRUE(problems.empty()) << w << "x" << h << ": " << problems.front();
    }
}
