// The kitchen clock's derived values, recipe lookups and the scene-name rule.
#include <gtest/gtest.h>

#include "game/flow/persistent_data.h"
#include "tests/game/flow/step_world.h"
#include "tests/support/log_capture.h"

using kc::GameState;
using kc::RecipeStep;

// SceneNameFor is static and works on the name alone, so the table needs no world or recipe. With
// "3." nothing follows the prefix, and the result is the bare "step_".
TEST(RecipeStepNames, SceneNameIsStepAndTheNameAfterTheOrderingPrefix) {
    const std::pair<const char*, const char*> cases[] = {
        {"1.carotte_peel", "step_carotte_peel"},
        {"12.roll.old", "step_roll"},  // only up to the next "."
        {"peel", "step_peel"},         // no prefix: the whole name
        {"3.", "step_"},
    };
    for (auto& [asset, scene] : cases) EXPECT_EQ(RecipeStep::SceneNameFor(asset), scene) << asset;
}

TEST(GameStateClock, ProgressAndTimeSinceEnd) {
    struct Case {
        bool started;
        float maxTime, passed, progress, sinceEnd;
    };
    // Progress is passed / maxTime held at 1: 25 / 100 gives 0.25, 150 / 100 gives 1. The time
    // since the end is passed - maxTime held at 0, so 150 - 100 gives 50 and 25 - 100 gives 0. It
    // does not depend on the session having started, as the first row shows.
    const Case cases[] = {
        {false, 100, 150, 0, 50},  // before StartGame the clock reads 0
        {true, 100, 25, 0.25f, 0},
        {true, 100, 150, 1, 50},
        {true, 0, 10, 0, 10},  // a clock of no length never runs out
    };
    test::StepWorld w;
    GameState* gs = &w.gs();
    for (auto& c : cases) {
        // The fields are written directly and no frame runs before the checks, so the clock cannot
        // move. It also allows a length of 0, which the loader would refuse.
        gs->isSessionStarted = c.started;
        gs->maxTime = c.maxTime;
        gs->currentTimePassed = c.passed;
        EXPECT_FLOAT_EQ(gs->timeProgress(), c.progress) << c.maxTime << " " << c.passed;
        EXPECT_FLOAT_EQ(gs->timeSinceEnd(), c.sinceEnd) << c.maxTime << " " << c.passed;
    }
}

TEST(GameStateClock, ALengthOfZeroOrLessIsADataErrorNamingTheField) {
    for (float bad : {0.0f, -5.0f}) {
        // The capture has to exist before the world, because StepWorld starts its runtime in its
        // constructor and the error is logged there.
        test::LogCapture log;
        test::StepWorld w(bad);
        EXPECT_EQ(log.count("/maxTime: a number of seconds above 0"), 1u) << bad;
        EXPECT_FALSE(w.started);  // the main scene holding it refused to load
        EXPECT_FALSE(kc::GameState::instance);
    }
}

TEST(GameStateRecipe, NextAndRemainingStepsFromEachPlace) {
    test::StepWorld w;
    auto& gs = w.gs();
    auto& steps = gs.recipe->steps;
    // The steps are indexed from here on, so a wrong count must stop the test.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[2]->successScene, kc::GameScene::ResultatRoll);
    EXPECT_EQ(steps[1]->crossCount, 1);
    EXPECT_EQ(gs.recipe->FindStepWithSceneName("step_carotte_rape"), steps[1]);
    EXPECT_EQ(gs.recipe->FindStepWithSceneName("Step_carotte_rape"), nullptr);  // exact case

    // Remaining counts the entries after the current one: index 0 of 3 leaves 2, index 2 leaves 0.
    // A step object that is not in the list behaves like no step at all, with no next step and all
    // 3 remaining.
    const struct {
        eng::AssetRef<RecipeStep> current;
        eng::AssetRef<RecipeStep> next;
        int remaining;
    } cases[] = {
        {steps[0], steps[1], 2},
        {steps[2], nullptr, 0},
        {nullptr, nullptr, 3},  // not in the recipe: the whole list is left
        {std::make_shared<RecipeStep>(), nullptr, 3},
    };
    for (auto& c : cases) {
        gs.currentStep = c.current;
        EXPECT_EQ(gs.GetNextStep(), c.next);
        EXPECT_EQ(gs.GetRemainingStepCount(), c.remaining);
    }
}

TEST(GameStateRecipe, AStepFileWithoutPrefixLoadsAndNamesItsScene) {
    test::StepWorld w(100, "recipes/nameless_recipe.json");
    ASSERT_EQ(w.gs().recipe->steps.size(), 1u);
    EXPECT_EQ(w.gs().recipe->steps[0]->sceneName(), "step_peel");
}

TEST(GameStateSession, StartResetAndTheResetComponent) {
    test::StepWorld w;
    auto& gs = w.gs();
    // Values StartGame has to change, so that the checks after it cannot pass on defaults.
    gs.isGameLost = true;
    gs.grilledBananaCount = 4;
    gs.currentTimePassed = 30;
    gs.isPaused = true;
    gs.StartGame();
    EXPECT_TRUE(gs.isSessionStarted);
    EXPECT_FALSE(gs.isPaused);
    EXPECT_EQ(gs.currentTimePassed, 0);
    EXPECT_EQ(gs.grilledBananaCount, 0);
    EXPECT_TRUE(gs.isGameLost);  // left for the next step's first playing frame

    // Paused again because StartGame has just cleared it; the session is still started from above.
    gs.isPaused = true;
    w.e.createObject("Reset")->addComponent<kc::ResetGameState>();
    w.frames(1);
    EXPECT_FALSE(gs.isSessionStarted);
    EXPECT_FALSE(gs.isPaused);
}

TEST(GameStateSession, PauseStopsTheClockAndTheStepsStateTime) {
    test::StepWorld w;
    w.gs().StartGame();
    w.open("step_carotte_peel");
    // 64 frames of 1/64 s are one second. The tolerance of 0.05 s covers about three frames, as
    // open() runs one of its own.
    w.frames(64);
    EXPECT_NEAR(w.gs().currentTimePassed, 1.0f, 0.05f);
    w.gs().isPaused = true;
    w.frames(1);  // the time scale set in this frame holds from the next one
    const float clock = w.gs().currentTimePassed, stateTime = w.step().stateTime();
    // A full second of paused frames. The comparisons can be exact because a time scale of 0 adds
    // nothing to either value.
    w.frames(64);
    EXPECT_EQ(w.e.time.timeScale, 0);
    EXPECT_EQ(w.gs().currentTimePassed, clock);
    EXPECT_EQ(w.step().stateTime(), stateTime);
    w.gs().isPaused = false;
    // The first frame sets the time scale back, and the clock moves in the second.
    w.frames(2);
    EXPECT_GT(w.gs().currentTimePassed, clock);
}
