// A step's win and loss: the success timeline, the doorbells and where each path leads.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"

#include "tests/game/flow/step_world.h"
#include "tests/support/log_capture.h"

using State = kc::StepState::State;

TEST(StepStateFlow, AWonStepPlaysTheHandsFiresTheDragonsThenOpensItsSuccessScene) {
    test::StepWorld w;
    w.gs().StartGame();
    w.open("step_carotte_peel");
    EXPECT_EQ(w.gs().currentStep, w.gs().recipe->steps[0]);
    eng::GameObject* hands = w.object("Step")->getComponent<kc::GoodJobHands>()->instance.get();
    ASSERT_TRUE(hands);
    EXPECT_FALSE(hands->activeSelf());
    EXPECT_EQ(hands->parent(), &eng::Camera::main()->gameObject());
    EXPECT_EQ(hands->transform().localPosition(), (eng::Vec3{0, 0, 1}));
    EXPECT_EQ(w.object("Step")->getComponent<eng::PlayableDirector>()->genericBinding(0),
              hands->getComponent<eng::Animator>());

    w.step().success = true;
    w.frames(1);
    EXPECT_EQ(w.step().state(), State::Success);
    EXPECT_TRUE(hands->activeSelf());
    EXPECT_EQ(w.dragonFired(), 1);
    const float clock = w.gs().currentTimePassed;
    w.frames(64);  // one of the timeline's two seconds: still congratulating
    EXPECT_EQ(w.step().state(), State::Success);
    EXPECT_EQ(w.gs().currentTimePassed, clock);  // the clock stands during the timeline
    EXPECT_EQ(w.runToNextScene(), "timer");
    EXPECT_FALSE(w.gs().isGameLost);
}

// The rule differs between the last step and the others when time runs out.
TEST(StepStateFlow, WinAndLossWhenTheClockRunsOut) {
    struct Case {
        const char* scene;
        float finishAfterEnd;  // seconds after the clock's end that the task is finished; <0 never
        const char* leadsTo;
        int dragonFires;
    };
    const Case cases[] = {
        {"step_carotte_peel", 0, "end_door", 0},  // finished in the frame the clock ends
        {"step_carotte_rape", 3, "end_door", 0},  // finished while the doorbells ring: too late
        {"step_roll", 3, "resultat_roll", 1},     // the last step may still be won
        {"step_roll", -1, "end_door", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.finishAfterEnd));
        test::StepWorld w(1);
        w.gs().StartGame();
        w.open(c.scene);
        while (w.gs().currentTimePassed + test::StepWorld::kFrame < 1) w.frames(1);
        if (c.finishAfterEnd == 0) w.step().success = true;
        w.frames(1);  // the clock reaches its end in this frame
        EXPECT_TRUE(w.gs().isGameLost);
        if (c.finishAfterEnd > 0) {
            w.frames(int(c.finishAfterEnd * 64));
            EXPECT_TRUE(w.object("Bells")->activeSelf());
            w.step().success = true;
        }
        EXPECT_EQ(w.runToNextScene(), c.leadsTo);
        EXPECT_EQ(w.gs().isGameLost, std::string(c.leadsTo) == "end_door");
        EXPECT_EQ(w.dragonFired(), c.dragonFires);
    }
}

TEST(StepStateFlow, The16thDoorbellEndsTheStep) {
    test::StepWorld w(1);
    w.gs().StartGame();
    w.open("step_carotte_peel");
    while (!w.object("Bells")->activeSelf()) w.frames(1);
    auto& bells = w.spawner();
    while (bells.objects.size() < 15) w.frames(1);
    w.frames(60);  // 15 rings and nearly a second: still waiting
    EXPECT_EQ(w.step().state(), State::Playing);
    EXPECT_EQ(bells.objects.size(), 15u);
    w.frames(4);
    EXPECT_EQ(bells.objects.size(), 16u);
    w.frames(1);  // the spawner and the step run in either order within a frame
    EXPECT_EQ(w.step().state(), State::ReadyForLevelChange);
    EXPECT_EQ(w.runToNextScene(), "end_door");
}

TEST(StepStateFlow, BeforeTheGameStartsAStepIsNeverLost) {
    test::StepWorld w(1);
    w.open("step_carotte_peel");
    w.frames(64 * 3);
    EXPECT_EQ(w.gs().currentTimePassed, 0);
    EXPECT_FALSE(w.gs().isGameLost);
    EXPECT_FALSE(w.object("Bells")->activeSelf());
    EXPECT_EQ(w.step().state(), State::Playing);
}

TEST(StepStateFlow, ASceneMissingFromTheRecipeLogsAndEndsAtTheDoor) {
    test::LogCapture log(eng::LogLevel::Error);
    test::StepWorld w;
    w.gs().StartGame();
    w.open("step_nowhere");
    EXPECT_EQ(w.gs().currentStep, nullptr);
    EXPECT_EQ(log.count("\"step_nowhere\" is no step of the recipe"), 1u);
    w.step().success = true;
    EXPECT_EQ(w.runToNextScene(), "end_door");
    EXPECT_EQ(log.count("going to end_door"), 1u);
}

TEST(StepStateFlow, ASecondStepStateWarnsAndTakesOver) {
    test::LogCapture log;
    test::StepWorld w;
    w.open("step_carotte_peel");
    kc::StepState* first = kc::StepState::instance.get();
    auto* second = w.e.createObject("Second")->addComponent<kc::StepState>();
    EXPECT_EQ(log.count("Only one instance of StepState should exist"), 1u);
    EXPECT_EQ(kc::StepState::instance.get(), second);
    w.e.destroy(&second->gameObject());
    w.frames(1);
    EXPECT_EQ(kc::StepState::instance, nullptr);  // cleared by the one that held it
    first->setEnabled(false);
    first->setEnabled(true);
    EXPECT_EQ(kc::StepState::instance.get(), first);
}
