// The beasts' script squashes all five, each with its own sound, and wins the step.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/app_run.h"

TEST(BeastsScript, SquashesEveryBeastAndWinsTheStepAtEveryScreenShape) {
    for (const auto& [w, h] : {std::pair{1280, 720}, {960, 720}, {1680, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        test::AppRun app;
        app.settings.buildList = "builds/beasts.json";
        app.settings.width = w;
        app.settings.height = h;
        app.options.scriptPath = std::string(KC_SOURCE_CONTENT) + "/scripts/beasts.json";
        std::string error;
        ASSERT_EQ(app.run(error), eng::RunOk) << error;
        std::set<std::string> squashed;
        std::vector<std::string> requested, errors;
        std::ifstream in(app.options.tracePath);
        for (std::string l; std::getline(in, l);) {
            auto j = eng::Json::parse(l);
            if (j["event"] == "sound.play" && j["definition"] == "squish")
                squashed.insert(j["owner"].get<std::string>());
            if (j["event"] == "scene.requested") requested.push_back(j["scene"]);
            if (j["event"] == "log" && j["level"] == "error") errors.push_back(j["text"]);
        }
        EXPECT_EQ(squashed.size(), 5u);
        EXPECT_EQ(requested, (std::vector<std::string>{"step_beasts", "timer"}));
        EXPECT_EQ(errors, std::vector<std::string>{});
    }
}
