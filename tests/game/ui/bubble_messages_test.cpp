// The bubble stack through the frame, with the real templates: a dialog layer pushed over a
// hint, changes made under it, the layer's removal; the service's misuse errors and its
// weak singleton.
#include <gtest/gtest.h>

#include "tests/game/ui/bubble_fixture.h"

using kc::BubbleClearMode;
using kc::BubbleMessage;
using kc::BubbleMessageData;
using test::BubbleWorld;

TEST(BubbleStack, ADialogLayerHidesTheHintAndGivesItBackWhenRemoved) {
    BubbleWorld w;
    w.frame();
    w.base().SetMessage(BubbleMessage("Peel the carrot!"));
    w.run(0.5);
    ASSERT_EQ(w.messageBubbles().size(), 1u);
    eng::Ref<eng::GameObject> hint = w.messageBubbles()[0];
    EXPECT_EQ(BubbleWorld::textOf(hint.get()), "Peel the carrot!");
    EXPECT_FLOAT_EQ(BubbleWorld::scaleOf(hint.get()), 1);  // popped in

    // The pause dialog: a layer with two buttons and no message.
    int stops = 0, resumes = 0;
    auto dialog = w.service().AddLayer();
    dialog->AddButton({"Stop", [&] { ++stops; }});
    dialog->AddButton({"Play on", [&] { ++resumes; }});
    w.frame();
    EXPECT_TRUE(BubbleWorld::leaving(hint.get()));
    auto buttons = w.buttonBubbles();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(BubbleWorld::textOf(buttons[0]), "Stop");
    EXPECT_EQ(BubbleWorld::textOf(buttons[1]), "Play on");
    EXPECT_FLOAT_EQ(buttons[0]->getComponent<kc::Bubble>()->startDelay, 0);
    EXPECT_FLOAT_EQ(buttons[1]->getComponent<kc::Bubble>()->startDelay, 0.3f);

    // The hint goes once its leaving animation is over.
    w.run(0.25);
    EXPECT_FALSE(hint);
    EXPECT_TRUE(w.messageBubbles().empty());
    // A hint change made under the dialog shows nothing yet.
    w.base().SetMessage(BubbleMessage("Grate the carrot!"));
    w.run(0.1);
    EXPECT_TRUE(w.messageBubbles().empty());
    EXPECT_EQ(w.buttonBubbles().size(), 2u);

    // The dialog goes: its buttons leave and the hint comes back as a new bubble, with the
    // change made meanwhile.
    w.service().RemoveLayer(dialog);
    w.frame();
    for (auto* b : w.buttonBubbles()) EXPECT_TRUE(BubbleWorld::leaving(b));
    ASSERT_EQ(w.messageBubbles().size(), 1u);
    EXPECT_EQ(BubbleWorld::textOf(w.messageBubbles()[0]), "Grate the carrot!");
    w.run(0.5);
    EXPECT_TRUE(w.buttonBubbles().empty());
    EXPECT_EQ(stops + resumes, 0);  // rebuilding a layer's buttons runs no action

    EXPECT_EQ(w.story(), (std::vector<std::string>{
                             "bubble.message Peel the carrot!",
                             "bubble.button Stop",  // buttons are settled before the message
                             "bubble.button Play on",
                             "bubble.cleared message Peel the carrot!",
                             "bubble.cleared button Stop",
                             "bubble.cleared button Play on",
                             "bubble.message Grate the carrot!",
                         }));
}

TEST(BubbleStack, ButtonsPopIn0point3SecondsApartAlsoWhilePaused) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(testing::Message() << "time scale " << timeScale);
        BubbleWorld w;
        w.engine.time.timeScale = timeScale;
        w.frame();
        w.base().SetMessage(BubbleMessage("Are you sure?"));
        for (const char* label : {"Yes", "No", "Maybe"}) w.base().AddButton({label, [] {}});
        w.frame();
        auto buttons = w.buttonBubbles();
        ASSERT_EQ(buttons.size(), 3u);
        struct Check {
            double at;  // seconds since the buttons were made
            bool shown[3];
        } checks[] = {
            {0.2, {true, false, false}}, {0.45, {true, true, false}}, {0.75, {true, true, true}}};
        double elapsed = 0;
        for (const Check& c : checks) {
            w.run(c.at - elapsed);
            elapsed = c.at;
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(BubbleWorld::scaleOf(buttons[i]) > 0, c.shown[i])
                    << "button " << i << " at " << c.at;
        }
        EXPECT_FLOAT_EQ(BubbleWorld::scaleOf(w.messageBubbles()[0]), 1);
        // And they leave and go while paused too.
        w.base().ClearAll(BubbleClearMode::ClearAll);
        w.run(0.4);
        EXPECT_TRUE(w.buttonBubbles().empty());
        EXPECT_TRUE(w.messageBubbles().empty());
        EXPECT_EQ(w.engine.time.time > 0, timeScale > 0);
    }
}

TEST(BubbleStack, ClearingKeepsPersistentMessagesUnlessEverythingGoes) {
    BubbleWorld w;
    w.frame();
    w.base().SetMessage(BubbleMessageData("Welcome!", false, true));
    w.base().AddButton({"Go", [] {}});
    w.run(0.3);
    eng::Ref<eng::GameObject> welcome = w.messageBubbles().at(0);
    w.service().ClearAll(BubbleClearMode::LeavePersistent);
    w.run(0.5);
    EXPECT_TRUE(welcome);  // the same bubble, not made again
    EXPECT_EQ(w.messageBubbles().size(), 1u);
    EXPECT_TRUE(w.buttonBubbles().empty());
    w.service().ClearAll(BubbleClearMode::ClearAll);
    w.run(0.5);
    EXPECT_FALSE(welcome);
    EXPECT_TRUE(w.messageBubbles().empty());
}

TEST(BubbleStack, RemovingLayersThatAreNotThereDoesNothingAndTheBaseStays) {
    BubbleWorld w;
    auto& s = w.service();
    auto a = s.AddLayer();
    auto b = s.AddLayer();
    s.RemoveLayer(a);  // from the middle
    ASSERT_EQ(s.layers().size(), 2u);
    EXPECT_EQ(s.layers()[1], b);
    s.RemoveLayer(a);  // no longer there
    s.RemoveLayer(nullptr);
    EXPECT_EQ(s.layers().size(), 2u);
    try {
        s.RemoveLayer(s.layers()[0]);
        ADD_FAILURE() << "the base layer was removed";
    } catch (const eng::Error& e) {
        EXPECT_NE(std::string(e.what()).find("BubbleMessages::RemoveLayer"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(s.layers().size(), 2u);
    // A removed layer can still be written to; it never shows.
    a->SetMessage(BubbleMessage("Hidden"));
    s.RemoveLayer(b);
    w.run(0.2);
    EXPECT_TRUE(w.messageBubbles().empty());
}

TEST(BubbleStack, TheInstanceIsNoneOnceItsSceneIsGone) {
    BubbleWorld w;
    w.frame();
    EXPECT_TRUE(kc::BubbleMessages::instance);
    w.engine.scenes.unloadAll();
    w.engine.processDestroyQueue();
    EXPECT_FALSE(kc::BubbleMessages::instance);
    EXPECT_EQ(kc::BubbleMessages::instance.get(), nullptr);
}
