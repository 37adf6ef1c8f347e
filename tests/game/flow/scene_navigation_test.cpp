// The components that move the player between scenes: the delayed load, the sprite-button
// load and the intro that plays or counts as skipped by where the player came from.
#include "game/flow/scene_navigation.h"

#include <gtest/gtest.h>

#include "game/flow/game_scene_manager.h"
#include "game/flow/game_state.h"
#include "tests/game/ui/nav_world.h"

namespace {

using test::NavWorld;

TEST(SceneNavigation, TheDelayCountsGameTimeOnlyAndAsksOnce) {
    NavWorld world{"intro.json"};
    world.run(2);
    kc::GameState::instance->isPaused = true;
    world.run(3);
    kc::GameState::instance->isPaused = false;
    world.run(3.8);
    EXPECT_EQ(world.count("scene.requested", "scene", "start_cuisine"), 0u) << "5.8 s of game time";
    world.run(0.3);
    EXPECT_EQ(world.count("scene.requested", "scene", "start_cuisine"), 1u);
    world.run(0.5);
    EXPECT_EQ(world.count("scene.requested", "scene", "start_cuisine"), 1u);
}

TEST(SceneNavigation, ASpriteButtonLoadsItsScene) {
    NavWorld world{"buttons.json"};
    world.tap(0, NavWorld::px(4, 3));
    EXPECT_EQ(world.count("scene.requested", "scene", "start_cuisine"), 1u);
}

// The intro plays after the title or the kitchen's start; after anything else, or at
// start-up with nowhere before, it counts as skipped and the menu takes over at once.
TEST(SceneNavigation, TheIntroPlaysOnlyAfterTheTitleOrTheKitchenStart) {
    struct Case {
        const char* from;  // nullptr: the run starts in the intro
        bool skipped;
    } cases[] = {{nullptr, true}, {"title", false}, {"start_cuisine", false}, {"buttons", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from ? c.from : "start-up");
        NavWorld world{c.from ? "title.json" : "intro.json"};
        if (c.from) {
            kc::GameSceneManager::instance->LoadScene(c.from);
            world.frames(3);
            kc::GameSceneManager::instance->LoadScene("intro");
            world.frames(3);
            ASSERT_EQ(kc::GameSceneManager::instance->currentSceneName(), "intro");
        }
        auto* intro = world.object("Intro");
        EXPECT_EQ(intro->getComponent<kc::IntroSkipState>()->introSkipped, c.skipped);
        EXPECT_EQ(intro->activeSelf(), !c.skipped);
        EXPECT_EQ(world.object("Menu")->activeSelf(), c.skipped);
        if (c.skipped) continue;
        world.run(3.1);
        EXPECT_FALSE(intro->activeSelf()) << "the timeline played out";
        EXPECT_TRUE(world.object("Menu")->activeSelf());
    }
}

}  // namespace
