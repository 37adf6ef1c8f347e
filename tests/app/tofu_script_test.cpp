// The tofu step's script wins it on every screen shape: six cuts, the spare block brought in
// between, the hint said at once, and the step's success scene asked for.
#include <gtest/gtest.h>

#include "tests/app/app_run.h"

TEST(TofuScript, WinsTheStepAt16By9And4By3And21By9) {
    for (const auto& [width, height] : test::kScreenShapes) {
        SCOPED_TRACE(width);
        int cuts = 0, starts = 0, setDown = 0;
        double hintAt = -1, wonAt = -1;
        std::vector<std::string> errors;
        for (const auto& j : test::playScript("builds/tofu.json", "tofu.json", width, height)) {
            const std::string ev = j["event"];
            if (ev == "log" && j["level"] == "error") errors.push_back(j["text"]);
            if (ev == "bubble.message" && hintAt < 0 &&
                j.value("clip", "") == "voice/en/cut_the_tofu.ogg")
                hintAt = j["time"];
            if (ev == "scene.requested" && j["scene"] == "timer") wonAt = j["time"];
            if (ev != "sound.play") continue;
            cuts += j["definition"] == "tofu_finish_cut";
            starts += j["definition"] == "tofu_start_cut";
            setDown += j["definition"] == "tofu_poz";
        }
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
        EXPECT_EQ(cuts, 6);
        EXPECT_EQ(starts, 6);
        EXPECT_EQ(setDown, 1) << "the second block, set down once";
        EXPECT_GE(hintAt, 0);
        EXPECT_LT(hintAt, 1.0) << "the hint is said as the step opens";
        EXPECT_GT(wonAt, 0) << "the step's success scene was asked for";
    }
}
