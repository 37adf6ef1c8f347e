// The door's ending, won and lost, played headless from the repository's scripts.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/app_run.h"

namespace {

// What a run says: the scenes asked for, the lines spoken, the sounds and any error lines.
struct Story {
    // Messages and button labels go into spoken together, in trace order, so a test can check a
    // button's place among the spoken lines.
    std::vector<std::string> requested, spoken, errors;
    std::vector<std::string> sounds;
    // Reads the trace in one pass, after the run is over and before its AppRun goes, since that
    // deletes the trace with its directory.
    explicit Story(const std::string& tracePath) {
        std::ifstream in(tracePath);
        for (std::string l; std::getline(in, l);) {
            auto j = eng::Json::parse(l);
            const std::string ev = j["event"];
            // A scene asked for several times in a row is kept once: end_door, end_door, end_win
            // becomes end_door, end_win. Coming back to a scene after another one is kept. The
            // empty test has to come first, as back() needs an element.
            if (ev == "scene.requested" && (requested.empty() || requested.back() != j["scene"]))
                requested.push_back(j["scene"]);
            if (ev == "bubble.message" || ev == "bubble.button") spoken.push_back(j["text"]);
            if (ev == "sound.play") sounds.push_back(j["definition"]);
            // Warnings land here too, since every level but message is taken.
            if (ev == "log" && j["level"] != "message") errors.push_back(j["text"]);
        }
    }
    int played(const std::string& definition) const {
        return int(std::count(sounds.begin(), sounds.end(), definition));
    }
};

}  // namespace

TEST(DoorScripts, AWonEndingOpensTheDoorWelcomesTheMealAndTheWinSceneLeadsBackToCooking) {
    test::AppRun app;
    app.settings.buildList = "builds/door.json";
    app.options.scriptPath = std::string(KC_SOURCE_CONTENT) + "/scripts/door_won.json";
    std::string error;
    ASSERT_EQ(app.run(error), eng::RunOk) << error;
    Story s(app.options.tracePath);
    EXPECT_EQ(s.requested, (std::vector<std::string>{"end_door", "end_win", "start_cuisine"}));
    EXPECT_EQ(s.spoken, (std::vector<std::string>{"Press the handle to open the door!",
                                                  "Mmm, my dinner! Thank you, little chef!",
                                                  "Yummy! You cooked a great dinner!", "Cook again",
                                                  "Let's cook! First, wash your hands."}));
    EXPECT_EQ(s.played("handle_press"), 1);
    EXPECT_EQ(s.played("handle_release"), 1);
    EXPECT_EQ(s.played("door_open"), 1);
    EXPECT_EQ(s.played("neighbour_hello"), 1);
    EXPECT_GE(s.played("front_doorbell"), 1);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(s.errors.empty()) << s.errors.front();
}

// The game is lost on the way here, so what is requested and spoken before the door is left open
// and only the ending is pinned down.
TEST(DoorScripts, ALostGameRingsAtTheDoorIsTurnedAwayAndTheRestartButtonLeadsBackToCooking) {
    test::AppRun app;
    app.settings.buildList = "builds/slice.json";
    app.options.scriptPath = std::string(KC_SOURCE_CONTENT) + "/scripts/door_lost.json";
    std::string error;
    ASSERT_EQ(app.run(error), eng::RunOk) << error;
    Story s(app.options.tracePath);
    // An ASSERT, because the step back by two from end() needs at least two entries; the third
    // stands for a scene asked for before the door.
    ASSERT_GE(s.requested.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(s.requested.end() - 2, s.requested.end()),
              (std::vector<std::string>{"end_door", "start_cuisine"}));
    const std::vector<std::string> lose = {"Press the handle to open the door!",
                                           "Oh no, my dinner is not ready yet!",
                                           "Time is up! Let's cook again.", "Cook again"};
    // search looks for the four lines as one unbroken block: other lines may come before or after
    // it, but one in between makes it return end().
    auto at = std::search(s.spoken.begin(), s.spoken.end(), lose.begin(), lose.end());
    EXPECT_NE(at, s.spoken.end()) << "the lose sequence was not spoken in order";
    EXPECT_EQ(s.played("door_open"), 1);
    EXPECT_EQ(s.played("door_close"), 1);  // it shut again after the game over
    EXPECT_TRUE(s.errors.empty()) << s.errors.front();
}
