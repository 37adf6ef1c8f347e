// The pause and the questions: what a press of the pause button stops and lets through, the
// dialog's way back, and the title's quit button on each kind of platform.
#include "game/ui/pause_dialog.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "game/flow/game_scene_manager.h"
#include "game/flow/game_state.h"
#include "game/ui/bubble_messages.h"
#include "game/ui/quit_dialogs.h"
#include "tests/game/ui/nav_world.h"

namespace {

using eng::TouchPhase;
using test::NavWorld;
using V = std::vector<std::string>;

// The framework builds a new fixture for each test, so every test starts unpaused in its own world
// with the counter and the grabs at zero.
struct Pause : ::testing::Test {
    NavWorld world{"pause_stage.json"};
    bool paused() { return kc::GameState::instance->isPaused; }
    eng::GameObject* dialog() { return world.object("Pause Dialog"); }
    int clicks() { return world.engine.find("Counter")->getComponent<test::ClickCounter>()->count; }
    test::GrabProbe& probe() { return *world.engine.find("Drag")->getComponent<test::GrabProbe>(); }
    // Worked out anew at each call, so it follows the button wherever the layout has put it.
    eng::Vec2 pauseButton() { return world.centreOf("Pause Button"); }
};

TEST_F(Pause, PressingTheButtonTwiceResumesAndTheHintComesBack) {
    kc::BubbleMessages::instance->baseLayer().SetMessage(kc::BubbleMessage("Tap the dragon!"));
    world.run(0.5);
    world.click(pauseButton());
    EXPECT_TRUE(paused());
    world.run(0.6);
    // The scale is zero, yet the dialog's bubbles are expected below: the interface must not
    // depend on scaled time to appear.
    EXPECT_EQ(world.engine.time.timeScale, 0);
    EXPECT_TRUE(dialog()->activeInHierarchy());
    EXPECT_EQ(world.buttonTexts(), (V{"Stop.", "Keep cooking!"})) << "stop at the bottom";
    EXPECT_EQ(world.messageText(), "") << "the dialog's layer hides the hint";
    // The pointer is kept and read again after the second press, so resuming has to leave the same
    // hands in place and only change their animator's flag.
    eng::GameObject* hands =
        world.engine.find("Pause")->getComponent<kc::PauseHands>()->instance.get();
    ASSERT_NE(hands, nullptr);
    EXPECT_TRUE(hands->getComponent<eng::Animator>()->getBool("isPaused"));

    world.click(pauseButton());
    EXPECT_FALSE(paused());
    world.run(0.6);
    EXPECT_EQ(world.engine.time.timeScale, 1);
    EXPECT_FALSE(dialog()->activeInHierarchy());
    EXPECT_TRUE(world.buttonTexts().empty());
    EXPECT_EQ(world.messageText(), "Tap the dragon!");
    EXPECT_FALSE(hands->getComponent<eng::Animator>()->getBool("isPaused"));
}

// A finger drags while another pauses: the drag ends, the held finger stays inert through
// the pause and after it, taps reach neither the button nor the draggable, and all works
// again once the finger is lifted.
TEST_F(Pause, WhilePausedOnlyTheDialogAndThePauseButtonAnswer) {
    // At 80 pixels a unit around (640, 360), the draggable is at (880, 360) and the button at
    // (400, 360).
    const eng::Vec2 drag = NavWorld::px(3, 0), button = NavWorld::px(-3, 0);
    // Finger 0 stays down from here until it is lifted after the pause; the other fingers tap
    // while it is held.
    world.touch(0, TouchPhase::Began, drag);
    ASSERT_EQ(probe().grabs, 1);
    world.tap(1, pauseButton());
    ASSERT_TRUE(paused());
    world.frames(3);
    EXPECT_FALSE(probe().held) << "the drag ended with the release";
    world.tap(2, button);
    world.tap(2, drag);
    // A move of the held finger must not count as a new press, so the grabs stay at one.
    world.touch(0, TouchPhase::Moved, drag + eng::Vec2{5, 0});
    world.frames(3);
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(probe().grabs, 1);

    world.tap(1, pauseButton());
    ASSERT_FALSE(paused());
    world.frames(3);
    world.touch(0, TouchPhase::Moved, drag);
    EXPECT_EQ(probe().grabs, 1) << "the finger held through the pause does not grab again";
    // Lifting the finger and running a frame without it ends its inert state, so the next touch at
    // the same place is the second grab.
    world.touch(0, TouchPhase::Ended, drag);
    world.frame();
    world.touch(0, TouchPhase::Began, drag);
    EXPECT_EQ(probe().grabs, 2);
    world.touch(0, TouchPhase::Ended, drag);
    world.frame();
    world.tap(2, button);
    EXPECT_EQ(clicks(), 1);
}

// Takes both ways through the question in one world: first "No", which must bring back the pause
// buttons with the game still paused, then "Yes".
TEST_F(Pause, CancelGoesBackToThePauseButtonsAndConfirmStopsAtTheKitchenStart) {
    world.click(pauseButton());
    world.clickBubble("Stop.");
    // Clicking a bubble only waits beforehand, so the question's own bubbles need this time to
    // replace the pause buttons.
    world.run(0.6);
    EXPECT_EQ(world.messageText(), "Stop cooking and start again?");
    EXPECT_EQ(world.buttonTexts(), (V{"No, keep cooking!", "Yes, stop."}));
    world.clickBubble("No, keep cooking!");
    world.run(0.6);
    EXPECT_EQ(world.buttonTexts(), (V{"Stop.", "Keep cooking!"}));
    EXPECT_TRUE(paused());

    world.clickBubble("Stop.");
    world.clickBubble("Yes, stop.");
    // The request is in the trace as soon as the click is handled, while the scene itself changes
    // in the frames that follow.
    EXPECT_EQ(world.count("scene.requested", "scene", "start_cuisine"), 1u);
    world.frames(3);
    EXPECT_EQ(kc::GameSceneManager::instance->currentSceneName(), "start_cuisine");
    EXPECT_FALSE(paused()) << "the kitchen's start resets the game state";
    EXPECT_TRUE(world.buttonTexts().empty());
}

// The parameter is the platform's id, handed to the world before its runtime is built.
struct Questions : ::testing::TestWithParam<int> {};

// The title's quit button opens the question on desktops and in the editor; on phones,
// tablets and the web it only plays its sound.
TEST_P(Questions, TheQuitButtonAsksOnlyWhereTheGameMayQuit) {
    const int platform = GetParam();
    // Everything but the two phone platforms and the web may quit, so the editor counts with the
    // desktops.
    const bool quittable = platform != eng::platform_id::IPhone &&
                           platform != eng::platform_id::Android &&
                           platform != eng::platform_id::Web;
    NavWorld world{"buttons.json", platform};
    kc::BubbleMessages::instance->baseLayer().SetMessage(kc::BubbleMessage("Hello!"));
    // The button's place in pixels is (320, 600): four units left of the centre is 640 - 320, and
    // three units up is 360 + 240.
    world.tap(0, NavWorld::px(-4, 3));
    // The sound may be played or refused by the sound system, and either shows that the button
    // asked for it. The sum must be one, so the tap acts once.
    EXPECT_EQ(world.count("sound.play", "definition", "click") +
                  world.count("sound.refused", "definition", "click"),
              1u);
    EXPECT_EQ(world.object("Quit Dialog")->activeSelf(), quittable);
    world.run(0.6);
    // Where quitting is not offered, the earlier message is still there and no dialog exists to
    // answer, so the rest does not apply.
    if (!quittable) {
        EXPECT_EQ(world.messageText(), "Hello!");
        return;
    }
    EXPECT_EQ(world.messageText(), "Leave?");
    EXPECT_EQ(world.buttonTexts(), (V{"No", "Yes"}));
    world.clickBubble("No");
    EXPECT_FALSE(world.object("Quit Dialog")->activeSelf());
    world.run(0.6);
    EXPECT_EQ(world.messageText(), "Hello!") << "the message before the question comes back";
    // The question is opened a second time, which also shows that closing it with "No" leaves it
    // usable.
    world.tap(0, NavWorld::px(-4, 3));
    world.clickBubble("Yes");
    // The answer only sets a request on the application, so the test can go on and read it.
    EXPECT_TRUE(world.engine.app.quitRequested);
}

INSTANTIATE_TEST_SUITE_P(Platforms, Questions,
                         ::testing::Values(eng::platform_id::DesktopLinux,
                                           eng::platform_id::DesktopWindows,
                                           eng::platform_id::EditorLinux, eng::platform_id::IPhone,
                                           eng::platform_id::Android, eng::platform_id::Web));

// The dialog is switched on directly, without the control that would open it in play, so only its
// two answers are tested.
TEST(RestartQuestion, YesGoesBackToTheKitchenStartAndNoCloses) {
    NavWorld world{"buttons.json"};
    auto* dialog = world.object("Restart Dialog");
    dialog->setActive(true);
    world.run(0.6);
    EXPECT_EQ(world.messageText(), "Again?");
    world.clickBubble("No");
    EXPECT_FALSE(dialog->activeSelf());
    // No wait is needed here, because clicking a bubble first lets it pop in.
    dialog->setActive(true);
    world.clickBubble("Yes");
    EXPECT_EQ(world.count("scene.requested", "scene", "start_cuisine"), 1u);
}

}  // namespace
