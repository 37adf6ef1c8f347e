// The scripts kept under content/scripts run to their end on the game's build list.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/app_run.h"

TEST(RepositoryScripts, SceneSwitchGoesThroughTheSceneManager) {
    test::AppRun app;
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
    EXPECT_EQ(scenes, (std::vector<std::string>{"scene.loaded main", "scene.loaded test_a", "scene.unloaded test_a",
                                                "scene.loaded test_b", "scene.unloaded test_b", "scene.loaded test_a"}));
}
