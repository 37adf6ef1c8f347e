// The beasts' script squashes all five, each with its own sound, and wins the step.
#include <gtest/gtest.h>

#include <set>

#include "tests/app/app_run.h"

// The script is replayed once per screen shape, and the trace that playScript returns is boiled
// down to who made the squish sound, which scenes were asked for and which errors were logged.
TEST(BeastsScript, SquashesEveryBeastAndWinsTheStepAtEveryScreenShape) {
    for (const auto& [w, h] : test::kScreenShapes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        std::set<std::string> squashed;
        std::vector<std::string> requested, errors;
        for (const auto& j : test::playScript("builds/beasts.json", "beasts.json", w, h)) {
            // The set keeps distinct owners, so one beast sounding twice still counts once and a
            // size of five means five different owners.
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
