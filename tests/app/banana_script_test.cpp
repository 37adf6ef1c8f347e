// The frying script on the banana step's own build list: every slice is taken, each take
// sound higher than the one before, the step is won and the result scene opens, and
// nothing logs an error, on every screen shape.
#include <gtest/gtest.h>

#include "tests/app/app_run.h"

TEST(BananaScript, TakesEverySliceAndWinsTheStepAtEveryScreenShape) {
    for (const auto& [w, h] : test::kScreenShapes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        std::vector<double> pitches;
        std::vector<std::string> errors, requested;
        bool hinted = false, demonstrated = false;
        for (const auto& j : test::playScript("builds/banana.json", "banane.json", w, h)) {
            const std::string ev = j["event"];
            if (ev == "sound.play" && j["definition"] == "take") pitches.push_back(j["pitch"]);
            if (ev == "log" && j["level"] == "error") errors.push_back(j["text"]);
            if (ev == "scene.requested") requested.push_back(j["scene"]);
            if (ev == "bubble.message" && j.value("clip", "") == "voice/en/fry_the_bananas.ogg")
                hinted = hinted || j["time"].get<double>() < 1;
            if (ev == "demo.shown") demonstrated = true;
        }
        EXPECT_TRUE(errors.empty()) << errors.front();
        ASSERT_EQ(pitches.size(), 6u);
        for (size_t k = 1; k < pitches.size(); ++k) EXPECT_GT(pitches[k], pitches[k - 1]) << k;
        EXPECT_EQ(requested, (std::vector<std::string>{"step_banane", "resultat_banane"}));
        EXPECT_TRUE(hinted) << "the hint is said within the first second";
        EXPECT_TRUE(demonstrated) << "a waiting ready slice shows the tapping hand";
    }
}
