// content/scripts/pause.json on the navigation build list, at each screen shape: the pause
// during a drag shows its dialog, the pause button again goes on, the recipe book opens and
// closes, and the step is won.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/app_run.h"

// Each run is reduced to a list of short tagged strings, so that the dialog's buttons, the book
// and the scene requests are checked in one order relative to each other.
TEST(NavigationScript, PausesDuringADragResumesLeafsTheBookAndWinsTheStep) {
    for (auto [w, h] : {std::pair{1280, 720}, {960, 720}, {1680, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        test::AppRun app;
        app.settings.buildList = "builds/navigation.json";
        app.settings.editor = true;
        app.settings.width = w;
        app.settings.height = h;
        app.options.scriptPath = std::string(KC_SOURCE_CONTENT) + "/scripts/pause.json";
        std::string error;
        ASSERT_EQ(app.run(error), eng::RunOk) << error;
        std::vector<std::string> story;
        std::vector<std::string> errors;
        std::ifstream in(app.options.tracePath);
        for (std::string l; std::getline(in, l);) {
            auto j = eng::Json::parse(l);
            const std::string ev = j["event"];
            if (ev == "log" && j["level"] != "message") errors.push_back(j["text"]);
            // The label is taken from text if the event has one, else from scene, else it is
            // empty: a button gives "bubble.button Stop.", a request gives "scene.requested
            // end_door".
            if (ev == "bubble.button" || ev == "scene.requested")
                story.push_back(ev + " " + j.value("text", j.value("scene", std::string())));
            if (ev == "sound.play" && j["definition"] == "book_open") story.push_back("book");
            // Only buttons count; other bubbles may be cleared at any point without changing the
            // story.
            if (ev == "bubble.cleared" && j["kind"] == "button")
                story.push_back("cleared " + j["text"].get<std::string>());
        }
        EXPECT_TRUE(errors.empty()) << errors.front();
        // Both buttons have to be cleared before the first book sound, which shows the dialog was
        // closed before the book was opened. The book_open sound is expected exactly twice.
        EXPECT_EQ(story, (std::vector<std::string>{
                             "scene.requested step_temp_step", "bubble.button Stop.",
                             "bubble.button Keep cooking!", "cleared Stop.",
                             "cleared Keep cooking!", "book", "book", "scene.requested end_door"}));
    }
}

// Unlike the test above, this one follows the buttons clicked and the scenes loaded, not those
// shown and requested, so it proves that the stop was carried through to start_cuisine.
TEST(NavigationScript, StopsFromThePauseToTheKitchenStartWhichIsNotPaused) {
    for (auto [w, h] : {std::pair{1280, 720}, {960, 720}, {1680, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        test::AppRun app;
        app.settings.buildList = "builds/navigation.json";
        app.settings.width = w;
        app.settings.height = h;
        app.options.scriptPath = std::string(KC_SOURCE_CONTENT) + "/scripts/pause_stop.json";
        std::string error;
        ASSERT_EQ(app.run(error), eng::RunOk) << error;
        std::vector<std::string> story;
        double pausedAt = -1, endAt = -1;
        std::ifstream in(app.options.tracePath);
        for (std::string l; std::getline(in, l);) {
            auto j = eng::Json::parse(l);
            const std::string ev = j["event"];
            // Errors join the story itself, so one fails the comparison and its place in the list
            // tells when it happened.
            if (ev == "log" && j["level"] == "error")
                story.push_back("error " + j["text"].get<std::string>());
            if (ev == "bubble.clicked") story.push_back(j["text"]);
            if (ev == "scene.loaded") story.push_back(j["scene"]);
            // Only the first click sets the time, as the later one finds pausedAt no longer
            // negative; here that is the click on "Stop.".
            if (ev == "bubble.clicked" && pausedAt < 0) pausedAt = j["time"];
            if (ev == "run.end") endAt = j["time"];
        }
        EXPECT_EQ(story, (std::vector<std::string>{"slice_main", "step_temp_step", "Stop.",
                                                   "Yes, stop.", "start_cuisine"}));
        // With a first click at 4.0 and an end at 4.5 the difference is 0.5 and passes; a clock
        // still standing after the stop would leave the two times nearly equal. If no run.end is
        // traced, endAt stays -1 and the check fails.
        EXPECT_GT(endAt - pausedAt, 0.3) << "game time runs again in the kitchen";
    }
}
