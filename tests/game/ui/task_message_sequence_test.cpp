// Step hints: the sub-task sequence on the base layer, fixed hints and the steps-left text.
#include <gtest/gtest.h>

#include "game/flow/game_state.h"
#include "game/ui/task_message_sequence.h"
#include "tests/game/ui/bubble_fixture.h"
#include "tests/support/log_capture.h"

using Item = kc::TaskMessageSequence::TaskMessageItem;

namespace {

// A world with a two-step sequence. The tasks are filled in between two frames, before the
// sequence has had a frame of its own, so a test begins with "Peel it" already on display.
struct Hints : test::BubbleWorld {
    kc::TaskMessageSequence* seq = nullptr;
    Hints() {
        frame();
        seq = engine.createObject("Hints")->addComponent<kc::TaskMessageSequence>();
        seq->tasks = {Item{kc::BubbleMessage("Peel it"), Item::State::NotStarted},
                      Item{kc::BubbleMessage("Roll it"), Item::State::NotStarted}};
        frame();
    }
    std::string shown() {
        // "(none)" stands for an empty layer, while a message that has no text gives "", so the
        // two cases can be told apart in a failure.
        return base().hasMessage() ? base().message().message.text.value_or("") : "(none)";
    }
};

}  // namespace

TEST(TaskMessageSequence, TheFirstHintShowsAndGoesWhenFinishedOnceNoMatterHowOften) {
    Hints h;
    EXPECT_EQ(h.shown(), "Peel it");
    // No test code called StartTask: the sequence started its first sub-task by itself.
    EXPECT_EQ(h.seq->tasks[0].state, Item::State::Started);
    h.frame();
    // Someone else's persistent message, set in the same frame, outlives the hint's clearing.
    h.base().SetMessage(kc::BubbleMessageData(kc::BubbleMessage("Keep"), false, true));
    h.seq->FinishTask(0);
    h.frame();
    EXPECT_EQ(h.shown(), "Keep");
    // Counted after the first finish has taken effect, so the 20 repeats below must add nothing to
    // the story.
    const size_t events = h.story().size();
    for (int i = 0; i < 20; ++i) {
        h.seq->FinishTask(0);
        h.frame();
        EXPECT_FALSE(h.seq->hasChanged);
    }
    EXPECT_EQ(h.story().size(), events);  // the display changed once
}

TEST(TaskMessageSequence, StartedSubTasksShowTheLastOfThemAndClearingLeavesNoHint) {
    Hints h;
    // Finishing the first sub-task does not start the second. The layer stays empty until
    // StartTask(1) is called.
    h.seq->FinishTask(0);
    h.frame();
    EXPECT_EQ(h.shown(), "(none)");
    h.seq->StartTask(1);
    h.frame();
    EXPECT_EQ(h.shown(), "Roll it");
    h.seq->StartTask(0);  // a finished sub-task starts again; the later one in the list wins
    h.frame();
    EXPECT_EQ(h.shown(), "Roll it");
    // With sub-task 1 finished, sub-task 0 is the last one still started, so its text comes back.
    h.seq->FinishTask(1);
    h.frame();
    EXPECT_EQ(h.shown(), "Peel it");
}

TEST(TaskMessageSequence, AnIndexOutsideTheTasksIsIgnoredWithOneWarning) {
    test::LogCapture log;
    Hints h;
    for (int i = 0; i < 5; ++i) {
        // Two tasks make 0 and 1 the valid indexes, so 2 is just past the end and -1 just before
        // the start. Five rounds of both must log one warning for each call, not five.
        h.seq->FinishTask(2);
        h.seq->StartTask(-1);
        h.frame();
    }
    EXPECT_EQ(h.shown(), "Peel it");
    EXPECT_EQ(log.count("FinishTask(2) ignored: the sequence has 2 sub-tasks"), 1u);
    EXPECT_EQ(log.count("StartTask(-1) ignored"), 1u);
}

TEST(StepHints, SetHelpBubbleOnEnableSetsItsMessageWithItsFlags) {
    test::BubbleWorld w;
    w.frame();
    auto* obj = w.engine.createObject("Help");
    // The object is switched off before the component is added. Otherwise the component would be
    // enabled at once, before its message and flag are filled in.
    obj->setActive(false);
    auto* help = obj->addComponent<kc::SetHelpBubbleOnEnable>();
    help->message = kc::BubbleMessage("Wash your hands");
    help->persistent = true;
    obj->setActive(true);
    EXPECT_EQ(w.base().message(),
              kc::BubbleMessageData(kc::BubbleMessage("Wash your hands"), false, true));
}

TEST(StepHints, RemainingStepsTexts) {
    // With nothing or one step left the text is the same, and the number appears from 2 upwards.
    const std::pair<int, const char*> cases[] = {{0, "Last step."},
                                                 {1, "Last step."},
                                                 {2, "2 more steps."},
                                                 {3, "3 more steps."},
                                                 {12, "12 more steps."}};
    for (auto& [n, text] : cases) EXPECT_EQ(kc::RemainingStepsMessage::TextFor(n), text);
}

TEST(StepHints, RemainingStepsMessageCountsFromTheCurrentStep) {
    test::LogCapture quiet(eng::LogLevel::Error);  // a game state made bare, without its clock
    test::BubbleWorld w;
    w.frame();
    auto* gs = w.engine.createObject("Game")->addComponent<kc::GameState>();
    gs->recipe = w.engine.assets.load<kc::RecipeSteps>("recipes/kitchen_recipe.json");
    // The index is that of the current step, and -1 stands for having none. The recipe's three
    // steps leave 2 after index 0, 1 after index 1, and all 3 when no step is current.
    const std::pair<int, const char*> cases[] = {
        {0, "2 more steps."}, {1, "Last step."}, {-1, "3 more steps."}};
    for (auto& [index, text] : cases) {
        gs->currentStep = index < 0 ? nullptr : gs->recipe->steps[size_t(index)];
        // The text is set when the component is enabled, so a new object is switched on for each
        // case, after currentStep has changed.
        auto* obj = w.engine.createObject("Left");
        obj->setActive(false);
        obj->addComponent<kc::RemainingStepsMessage>();
        obj->setActive(true);
        EXPECT_EQ(w.base().message(), kc::BubbleMessageData(kc::BubbleMessage(text), false, false))
            << index;
    }
}
