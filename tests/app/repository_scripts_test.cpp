// The scripts kept under content/scripts run to their end on the game's build list.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/app_run.h"

// Each test plays a JSON script through a whole application run and then judges the run only by
// the trace it left behind. Build list, script path and mode are set before the run, and the trace
// file is opened after it, one JSON event per line. A run that does not end with RunOk stops its
// test before the trace is read. The tests differ in which events they pick out: exact sequences
// for scenes and conversation, counts for sounds, and times for the win.
TEST(RepositoryScripts, SceneSwitchGoesThroughTheSceneManager) {
    test::AppRun app;
    app.settings.buildList = "test_build.json";
    app.options.scriptPath = std::string(KC_SOURCE_CONTENT) + "/scripts/scene_switch.json";
    std::string error;
    ASSERT_EQ(app.run(error), eng::RunOk) << error;
    std::vector<std::string> scenes;
    std::ifstream in(app.options.tracePath);
    for (std::string l; std::getline(in, l);) {
        auto j = eng::Json::parse(l);
        if (j["event"] == "scene.loaded" || j["event"] == "scene.unloaded")
            scenes.push_back(j["event"].get<std::string>() + " " + j["scene"].get<std::string>());
    }
    // The whole list is compared, so order and number both matter: a test scene is unloaded before
    // the next one loads, and no unload of main may appear.
    EXPECT_EQ(scenes, (std::vector<std::string>{"scene.loaded main", "scene.loaded test_a",
                                                "scene.unloaded test_a", "scene.loaded test_b",
                                                "scene.unloaded test_b", "scene.loaded test_a"}));
}

TEST(RepositoryScripts, TheTestSceneTourDragsAnswersAndMovesOn) {
    test::AppRun app;
    app.settings.buildList = "test_build.json";
    app.options.scriptPath = std::string(KC_SOURCE_CONTENT) + "/scripts/test_scene_tour.json";
    std::string error;
    ASSERT_EQ(app.run(error), eng::RunOk) << error;
    std::vector<std::string> story;
    // Stays null when no toy was released, so the check for "at" further down stops the test
    // before the coordinates are indexed.
    eng::Json released;
    std::ifstream in(app.options.tracePath);
    for (std::string l; std::getline(in, l);) {
        auto j = eng::Json::parse(l);
        std::string ev = j["event"];
        if (ev == "toy.released") released = j;
        // rfind with position 0 is a prefix test. It lets in every toy event, so an unexpected one
        // lengthens the story and fails the comparison.
        if (ev.rfind("toy.", 0) == 0 || ev == "bubble.message" || ev == "bubble.clicked" ||
            ev == "scene.loaded")
            story.push_back(ev + (j.contains("text") ? " " + j["text"].get<std::string>() : "") +
                            (j.contains("scene") ? " " + j["scene"].get<std::string>() : ""));
    }
    EXPECT_EQ(story,
              (std::vector<std::string>{"scene.loaded main", "scene.loaded test_a",
                                        "bubble.message Are you ready to cook?", "toy.pressed",
                                        "toy.released", "bubble.clicked Yes!",
                                        "bubble.message Let's cook!", "scene.loaded test_b"}));
    // Dropped where the drag ended: 500, 300 in pixels is about (-1.75, -0.75) in the scene.
    ASSERT_TRUE(released.contains("at"));
    EXPECT_NEAR(released["at"][0].get<double>(), -1.75, 0.05);
    EXPECT_NEAR(released["at"][1].get<double>(), -0.75, 0.05);
}

TEST(RepositoryScripts, TheFirstSliceWindsTheDialRingsTheDoorbellsAndReachesTheDoor) {
    test::AppRun app;
    app.settings.buildList = "builds/slice.json";
    app.options.scriptPath = std::string(KC_SOURCE_CONTENT) + "/scripts/slice.json";
    std::string error;
    ASSERT_EQ(app.run(error), eng::RunOk) << error;
    int ticks = 0, chimes = 0, rings = 0;
    bool started = false, doorRequested = false;
    std::vector<std::string> scenes;
    std::ifstream in(app.options.tracePath);
    for (std::string l; std::getline(in, l);) {
        auto j = eng::Json::parse(l);
        std::string ev = j["event"];
        if (ev == "scene.loaded") scenes.push_back(j["scene"]);
        // The event is tested first, so key and value are looked up only in preference writes.
        if (ev == "pref.write" && j["key"] == "GAME_STARTED" && j["value"] == 1) started = true;
        if (ev == "scene.requested" && j["scene"] == "end_door") doorRequested = true;
        // Only sounds get past this line; each comparison below adds 1 when true and 0 when false.
        if (ev != "sound.play") continue;
        ticks += j["definition"] == "dial_rewind";
        chimes += j["definition"] == "dial_complete";
        rings += j["definition"] == "doorbell_ring";
    }
    // The recipe's first step, whichever it is, then the door.
    ASSERT_EQ(scenes.size(), 4u);
    EXPECT_EQ(scenes[0], "slice_main");
    EXPECT_EQ(scenes[1], "start_rewind_chrono");
    EXPECT_TRUE(scenes[2].starts_with("step_")) << scenes[2];
    EXPECT_EQ(scenes[3], "end_door");
    EXPECT_GE(ticks, 11);  // one tick per lit segment
    EXPECT_EQ(chimes, 1);
    EXPECT_TRUE(started);
    EXPECT_TRUE(doorRequested);
    EXPECT_GE(rings, 1);
    EXPECT_LT(rings, 16);  // the tap ended the step, not the sixteenth ring
}

TEST(RepositoryScripts, TheSliceWonInTheEditorModeClapsAndGoesToItsSuccessScene) {
    test::AppRun app;
    app.settings.editor = true;
    app.settings.buildList = "builds/slice.json";
    app.options.scriptPath = std::string(KC_SOURCE_CONTENT) + "/scripts/slice_win.json";
    std::string error;
    ASSERT_EQ(app.run(error), eng::RunOk) << error;
    // -1 means not seen yet.
    double wonAt = -1, nextAt = -1;
    std::ifstream in(app.options.tracePath);
    for (std::string l; std::getline(in, l);) {
        auto j = eng::Json::parse(l);
        if (j["event"] == "log" && j["text"] == "EditorWinKey: the step is won") wonAt = j["time"];
        // Takes the first request after the win and keeps it. With a win at 12.0 and requests at
        // 5.0, 14.0 and 20.0, the first is passed over because wonAt is still -1, nextAt becomes
        // 14.0, and the last no longer finds it negative.
        if (j["event"] == "scene.requested" && wonAt >= 0 && nextAt < 0) nextAt = j["time"];
    }
    // Without these two stops, a run with no win would compare -1 with -1 and report a gap of 0.
    ASSERT_GE(wonAt, 0);
    ASSERT_GE(nextAt, 0);
    EXPECT_NEAR(nextAt - wonAt, 2.0, 0.1);  // after the hands' two-second timeline
}
