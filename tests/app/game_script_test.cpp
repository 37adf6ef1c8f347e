// The whole game through its scripts: won as a child who follows the hints (at 16:9, 4:3 and
// 21:9), lost to the kitchen clock, and won through stray taps; each in the order of the
// game's road and without an error or a warning.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "tests/app/app_run.h"

namespace {

// Plays one script in its constructor and keeps what the tests compare: the scenes loaded, the log
// lines above plain messages and the voice clips. The AppRun and its files are gone once the
// constructor ends, so whatever a test needs must be copied out here. ASSERT macros cannot be used
// in a constructor, so the exit code and error text are stored and each test checks them first.
struct Game {
    std::vector<std::string> scenes, problems, clips;
    double seconds = 0;
    int code = -1;
    std::string error;
    Game(const std::string& script, int width = 1280,
         const std::function<void(test::AppRun&)>& setUp = {}) {
        test::AppRun app;
        app.settings.width = width;
        // Runs before app.run(), which moves the settings away, and after the width is set, so a
        // caller may change both settings and preference file. The script path is set afterwards
        // and cannot be changed from here.
        if (setUp) setUp(app);
        app.options.scriptPath = std::string(KC_SOURCE_CONTENT) + "/scripts/" + script;
        code = app.run(error);
        std::ifstream in(app.options.tracePath);
        for (std::string l; std::getline(in, l);) {
            auto j = eng::Json::parse(l);
            if (j["event"] == "scene.loaded") scenes.push_back(j["scene"]);
            if (j["event"] == "log" && j["level"] != "message") problems.push_back(j["text"]);
            // Messages without a clip are skipped, as they name no voice file to check.
            if (j["event"] == "bubble.message" && j.contains("clip")) clips.push_back(j["clip"]);
            seconds = j.value("time", seconds);
        }
    }
};

// Compared element by element, so a scene loaded twice, left out or swapped fails the test. The
// first five steps each lead to timer, while banane and roll each lead to their own resultat
// scene.
const std::vector<std::string> kWonRoad = {"main",
                                           "title",
                                           "start_cuisine",
                                           "start_wash_hands",
                                           "start_rewind_chrono",
                                           "step_carotte_peel",
                                           "timer",
                                           "step_carotte_rape",
                                           "timer",
                                           "step_tofu",
                                           "timer",
                                           "step_chou",
                                           "timer",
                                           "step_beasts",
                                           "timer",
                                           "step_banane",
                                           "resultat_banane",
                                           "step_roll",
                                           "resultat_roll",
                                           "end_door",
                                           "end_win",
                                           "start_cuisine"};

}  // namespace

TEST(GameScripts, AWonGameGoesTheWholeRoadAtEveryScreenShape) {
    // Only the width varies; the height stays at the runtime's default.
    for (int width : {1280, 960, 1680}) {
        SCOPED_TRACE(width);
        Game g("game_won.json", width);
        ASSERT_EQ(g.code, eng::RunOk) << g.error;
        EXPECT_EQ(g.scenes, kWonRoad);
        EXPECT_EQ(g.problems, std::vector<std::string>{});
    }
}

TEST(GameScripts, TheWonGamePlaysInFrenchWhenTheParentOrTheSystemSaysSo) {
    const struct {
        const char* name;
        std::function<void(test::AppRun&)> setUp;
    } ways[] = {
        {"the preference",
         [](test::AppRun& a) {
             // The AppRun constructor has already made the directory, and the temporary stream
             // closes at the end of this statement, so the file is complete before the run starts.
             std::ofstream(a.settings.prefsPath) << R"({"language": "fr"})";
             a.settings.locale = "en_US.UTF-8";  // the parent's choice comes first
         }},
        {"the system's locale", [](test::AppRun& a) { a.settings.locale = "fr_FR.UTF-8"; }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        Game g("game_won.json", 1280, way.setUp);
        ASSERT_EQ(g.code, eng::RunOk) << g.error;
        EXPECT_EQ(g.scenes, kWonRoad);
        EXPECT_EQ(g.problems, std::vector<std::string>{});  // every line and text translated
        // Without this the loop below would pass on a run that spoke no clip at all.
        ASSERT_FALSE(g.clips.empty());
        for (const std::string& clip : g.clips) EXPECT_EQ(clip.rfind("voice/fr/", 0), 0u) << clip;
    }
}

// The same road as the plain won game is expected, so a stray tap that loaded one more scene or
// skipped one would show up here.
TEST(GameScripts, StrayTapsAWrongWayTurnAndTwoFingersStillWinTheGame) {
    Game g("game_stray.json");
    ASSERT_EQ(g.code, eng::RunOk) << g.error;
    EXPECT_EQ(g.scenes, kWonRoad);
    EXPECT_EQ(g.problems, std::vector<std::string>{});
}

TEST(GameScripts, ALostGameEndsAtTheDoorAndItsRestartLeadsBackIntoTheKitchen) {
    Game g("game_lost.json");
    ASSERT_EQ(g.code, eng::RunOk) << g.error;
    // The first six scenes are those of the won road; then end_door follows the peeling step
    // directly, with no timer scene between, because the step is not won.
    EXPECT_EQ(g.scenes,
              (std::vector<std::string>{"main", "title", "start_cuisine", "start_wash_hands",
                                        "start_rewind_chrono", "step_carotte_peel", "end_door",
                                        "start_cuisine"}));
    EXPECT_EQ(g.problems, std::vector<std::string>{});
}
