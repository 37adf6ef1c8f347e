// The small components around the service, and the dots of AnimatedEllipsis.
#include <gtest/gtest.h>

#include "game/ui/animated_ellipsis.h"
#include "game/ui/bubble_behaviours.h"
#include "tests/game/ui/bubble_fixture.h"

using kc::BubbleClearMode;
using kc::BubbleMessage;
using kc::BubbleMessageData;
using test::BubbleWorld;

TEST(BubbleBehaviours, AnObjectFollowsWhetherTheBaseLayerHasAMessage) {
    BubbleWorld w;
    eng::GameObject* mark = w.engine.createObject("Mark");
    auto* follow =
        w.engine.createObject("Follower")->addComponent<kc::ActivateObjectIfBubbleIsActive>();
    follow->targetObject = mark;
    w.frame();
    EXPECT_FALSE(mark->activeSelf());
    w.base().SetMessage(BubbleMessage("Hi"));
    w.frame();
    EXPECT_TRUE(mark->activeSelf());
    // A dialog on top does not count: only the base layer's message.
    auto dialog = w.service().AddLayer();
    // The base layer is emptied while the dialog gets a message, so a follower that looked at
    // every layer would keep the mark active.
    w.base().ClearMessage(BubbleClearMode::ClearAll);
    dialog->SetMessage(BubbleMessage("Paused"));
    w.frame();
    EXPECT_FALSE(mark->activeSelf());
}

TEST(BubbleBehaviours, ClearOnDisableAndOnEnableRemovePersistentMessagesToo) {
    for (bool onEnable : {false, true}) {
        SCOPED_TRACE(onEnable ? "ClearPersistentBubblesOnEnable" : "ClearBubblesOnDisable");
        BubbleWorld w;
        eng::GameObject* owner = w.engine.createObject("Owner");
        // Inactive while the component is added, so that the one acting on enable cannot fire
        // before there is something to clear.
        owner->setActive(false);
        if (onEnable)
            owner->addComponent<kc::ClearPersistentBubblesOnEnable>();
        else
            owner->addComponent<kc::ClearBubblesOnDisable>();
        // Only an object that is active can be disabled later, so this variant is switched on
        // before the messages are set.
        if (!onEnable) owner->setActive(true);
        auto dialog = w.service().AddLayer();
        w.base().SetMessage(BubbleMessageData("Welcome!", false, true));
        dialog->SetMessage(BubbleMessageData("Sure?", false, true));
        dialog->AddButton({"Yes", [] {}});
        // Switches the owner on for the enable variant and off for the other, which triggers the
        // component under test. The checks follow without a frame, so the clearing must happen at
        // once.
        owner->setActive(onEnable);
        EXPECT_FALSE(w.base().hasMessage());
        EXPECT_FALSE(dialog->hasMessage());
        EXPECT_TRUE(dialog->buttons().empty());
    }
}

TEST(BubbleBehaviours, WhileActiveNothingBelowShowsAndItComesBackAfter) {
    BubbleWorld w;
    w.base().SetMessage(BubbleMessage("Peel the carrot!"));
    w.base().AddButton({"Help", [] {}});
    w.run(0.5);
    eng::GameObject* curtain = w.engine.createObject("Curtain");
    auto* hide = curtain->addComponent<kc::DisableBubblesWhileActive>();
    // The component puts a layer of its own on top as soon as it is added. With nothing in it, no
    // bubbles show, while the base layer keeps its message and button.
    ASSERT_TRUE(hide->layer);
    EXPECT_EQ(w.service().layers().back(), hide->layer);
    w.run(0.5);
    EXPECT_TRUE(w.messageBubbles().empty());
    EXPECT_TRUE(w.buttonBubbles().empty());
    curtain->setActive(false);
    // The layer is given up in the call that deactivates the object. Only the base layer is left,
    // and what it held can show again.
    EXPECT_FALSE(hide->layer);
    EXPECT_EQ(w.service().layers().size(), 1u);
    w.run(0.5);
    ASSERT_EQ(w.messageBubbles().size(), 1u);
    EXPECT_EQ(BubbleWorld::textOf(w.messageBubbles()[0]), "Peel the carrot!");
    EXPECT_EQ(w.buttonBubbles().size(), 1u);
}

TEST(BubbleBehaviours, WithoutTheServiceTheyDoNothing) {
    BubbleWorld w;
    w.engine.destroy(&w.service().gameObject());
    // The frame lets the destruction take effect before `instance` is checked.
    w.frame();
    ASSERT_FALSE(kc::BubbleMessages::instance);
    test::LogCatcher log;
    eng::GameObject* o = w.engine.createObject("Owner");
    auto* follow = o->addComponent<kc::ActivateObjectIfBubbleIsActive>();
    follow->targetObject = w.engine.createObject("Mark");
    o->addComponent<kc::ClearBubblesOnDisable>();
    o->addComponent<kc::ClearPersistentBubblesOnEnable>();
    o->addComponent<kc::DisableBubblesWhileActive>();
    w.frame();
    // Off and on again runs the disable and the enable handling, both of which would use the
    // service.
    o->setActive(false);
    o->setActive(true);
    w.frame();
    // The streamed text is only evaluated when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST(AnimatedEllipsis, DotsComeAThirdOfTheIntervalApartAlsoWhilePaused) {
    BubbleWorld w;
    // Scaled time stands still, so the dots can only advance on unscaled time.
    w.engine.time.timeScale = 0;
    eng::GameObject* o = w.engine.createObject("Waiting");
    o->addComponent<eng::ui::RectTransform>();
    auto* text = o->addComponent<eng::ui::Text>();
    // The text is in place before the dots are added, and baseText() must still return it without
    // dots at the end.
    text->text = "Wait";
    auto* dots = o->addComponent<kc::AnimatedEllipsis>();
    // Frames of 1/64 s: after n frames, n/64 s of unscaled time have passed; a count lasts
    // 1/3 s (21.3 frames) and the cycle starts again after 4/3 s.
    const std::pair<int, const char*> checks[] = {
        {1, "Wait"},    {21, "Wait"},     {22, "Wait."},   {42, "Wait."}, {43, "Wait.."},
        {63, "Wait.."}, {64, "Wait..."},  {85, "Wait..."}, {86, "Wait"},  {106, "Wait"},
        {107, "Wait."}, {170, "Wait..."}, {171, "Wait"},
    };
    // Counts from the start across all the checks, so their frame numbers must ascend.
    int frames = 0;
    for (auto& [at, expected] : checks) {
        while (frames < at) {
            w.frame();
            ++frames;
        }
        EXPECT_EQ(text->text, expected) << "after " << at << "/64 s";
    }
    EXPECT_EQ(dots->baseText(), "Wait");
}
