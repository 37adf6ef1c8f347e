// Flag combiners, delayed and load-time activation, scenarios and the sub-task sequence.
#include <gtest/gtest.h>

#include "game/flow/progress_behaviours.h"
#include "tests/game/flow/step_world.h"
#include "tests/support/log_capture.h"

namespace {

// One object of a case: whether it is active, and the value of the flag under test.
struct Flag {
    bool active, set;
};

// `flag` points to a bool member of State, and State is deduced from it, so one helper serves both
// FinishState::isFinished and StartState::hasStarted. For example, {false, true} with isFinished
// makes an inactive object that is finished.
template <class State>
eng::GameObject* flagged(eng::Engine& e, Flag f, bool State::*flag) {
    eng::GameObject* o = e.createObject("Flagged");
    o->addComponent<State>()->*flag = f.set;
    o->setActive(f.active);
    return o;
}

}  // namespace

TEST(FlagCombiners, AllFinishedAndAnyStartedIgnoreInactiveObjects) {
    struct Case {
        std::vector<Flag> objects;
        bool allFinished, anyStarted;
    };
    // Over no objects "all" is true and "any" is false, and inactive ones count as absent. In the
    // last row the active object is unset, so not all are finished, and the one that is set is
    // inactive, so none has started.
    const Case cases[] = {
        {{}, true, false},
        {{{false, true}, {false, true}},
         true,
         false},  // only inactive objects: finished, not started
        {{{true, true}, {false, false}}, true, true},
        {{{true, true}, {true, false}}, false, true},
        {{{true, false}, {false, true}}, false, false},
    };
    test::StepWorld w;
    for (const Case& c : cases) {
        auto* all = w.e.createObject("All");
        // Each result starts as the opposite of what is expected, so a combiner that never writes
        // it fails the case.
        all->addComponent<kc::FinishState>()->isFinished = !c.allFinished;
        auto* any = w.e.createObject("Any");
        any->addComponent<kc::StartState>()->hasStarted = !c.anyStarted;
        auto* allOf = all->addComponent<kc::CheckIfAllFinished>();
        auto* anyOf = any->addComponent<kc::CheckIfAnyStarted>();
        // The same flags feed both combiners, each through objects of its own.
        for (const Flag& f : c.objects) {
            allOf->finishableObjects.push_back(flagged(w.e, f, &kc::FinishState::isFinished));
            anyOf->startableObjects.push_back(flagged(w.e, f, &kc::StartState::hasStarted));
        }
        w.frames(1);
        EXPECT_EQ(all->getComponent<kc::FinishState>()->isFinished, c.allFinished)
            << c.objects.size();
        EXPECT_EQ(any->getComponent<kc::StartState>()->hasStarted, c.anyStarted)
            << c.objects.size();
    }
}

TEST(ActivationBehaviours, ActivateIfNotStartedFollowsTheFlag) {
    test::StepWorld w;
    auto* target = w.e.createObject("Arrow");
    auto* owner = w.e.createObject("Task");
    auto* started = owner->addComponent<kc::StartState>();
    owner->addComponent<kc::ActivateIfNotStarted>()->targetObj = target;
    target->setActive(false);
    // The target starts hidden, so the first pass must show it. Going back to false at the end
    // proves that it is shown again and not only hidden once.
    for (bool s : {false, true, true, false}) {
        started->hasStarted = s;
        w.frames(1);
        EXPECT_EQ(target->activeSelf(), !s);
    }
}

TEST(ActivationBehaviours, DelayActivationRestartsItsWholeDelayWhenEnabledAgain) {
    test::StepWorld w;
    auto* target = w.e.createObject("Later");
    target->setActive(false);
    auto* delay = w.e.createObject("Delay")->addComponent<kc::DelayActivation>();
    // Kept disabled while the fields are filled, because the delay counts from the moment the
    // component is enabled.
    delay->setEnabled(false);
    delay->target = target;
    delay->delay = 1;
    delay->setEnabled(true);
    // 48 frames of 1/64 s are 0.75 s of the 1 s delay.
    w.frames(48);
    delay->setEnabled(false);  // stopped three quarters in
    // Two seconds while disabled, long enough for a count that was still running to finish.
    w.frames(64 * 2);
    EXPECT_FALSE(target->activeSelf());
    delay->setEnabled(true);
    // 60 frames are 0.94 s, just short of the delay. Had the earlier 48 been kept, the total of
    // 108 frames would be 1.69 s and the target would already show. Five more frames make 65, past
    // the 64 needed.
    w.frames(60);
    EXPECT_FALSE(target->activeSelf());  // the whole delay again, not the quarter left
    w.frames(5);
    EXPECT_TRUE(target->activeSelf());
}

TEST(ActivationBehaviours, DeactivateAtLoadHidesItsObjectWhenTheSceneLoads) {
    test::StepWorld w;
    // The file goes into the world's own folder, a content root of its runtime, so it can be
    // loaded by name without being in the build list.
    w.write(
        "later.json",
        R"({ "objects": [ { "name": "Later", "components": [ { "type": "DeactivateAtLoad" } ] } ] })");
    w.e.scenes.loadSceneNow("later.json");
    // No frame has run: the object must be hidden by the time loadSceneNow returns.
    EXPECT_FALSE(w.object("Later")->activeSelf());
}

TEST(ObjectScenarios, OneScenarioIsPlacedWholeUnderTheParent) {
    test::StepWorld w;
    // "right" names its markers in reverse, M3 to M1, so the order of the placed children tells
    // whether each template went to its own marker. The parent stands at x 100, away from the
    // markers, so adding its offset to a placed object would show.
    w.write("scenarios.json", R"({ "objects": [
        { "id": "parent", "name": "Parent", "position": [100, 0] },
        { "id": "a", "name": "A", "active": false }, { "id": "b", "name": "B", "active": false },
        { "id": "m1", "name": "M1", "position": [1, 2] }, { "id": "m2", "name": "M2", "position": [3, 4] },
        { "id": "m3", "name": "M3", "position": [5, 6] },
        { "name": "Layout", "components": [ { "type": "ObjectScenarioManager", "parent": "parent", "scenarios": [
            { "name": "left", "allTemplatesPos": [ { "template": "a", "transform": "m1" },
                { "template": "a", "transform": "m2" }, { "template": "a", "transform": "m3" } ] },
            { "name": "right", "allTemplatesPos": [ { "template": "b", "transform": "m3" },
                { "template": "b", "transform": "m2" }, { "template": "b", "transform": "m1" } ] } ] } ] } ] })");
    std::set<std::string> chosen;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        // The seed is set before the scene loads, so that the pick is repeatable. The eight seeds
        // together must produce both scenarios.
        w.e.random.setSeed(seed);
        eng::Scene* scene = w.e.scenes.loadSceneNow("scenarios.json");
        w.frames(1);
        eng::GameObject* parent = scene->find("Parent");
        // The children are read by index below, so there must be three.
        ASSERT_EQ(parent->childCount(), 3u);
        const std::string first = parent->child(0)->name();
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(parent->child(i)->name(), first);  // all from one scenario
            const eng::Vec3 at = parent->child(i)->transform().position();
            // Child i of A belongs at marker i + 1, and child i of B at marker 3 - i: B's first
            // child is at M3 and its last at M1.
            const eng::Vec3 marker =
                scene->find("M" + std::to_string(first.starts_with("A") ? i + 1 : 3 - i))
                    ->transform()
                    .position();
            EXPECT_NEAR(at.x, marker.x, 1e-4);
            EXPECT_NEAR(at.y, marker.y, 1e-4);
        }
        chosen.insert(first);
        // The unload is asynchronous, so frames are run before the next seed loads the scene
        // again.
        w.e.scenes.unloadSceneAsync(scene);
        w.frames(2);
    }
    EXPECT_EQ(chosen.size(), 2u);  // either may be picked
}

TEST(ObjectSequence, ThreeSubTasksShownInTurnAndTheLastWinsTheStep) {
    test::StepWorld w;
    w.write(
        "sequence.json",
        R"({ "objects": [ { "name": "Tasks", "components": [ { "type": "ObjectSequenceManager" } ],
        "children": [ { "name": "T0", "components": [ { "type": "FinishState" } ] },
                      { "name": "T1", "components": [ { "type": "FinishState" } ] },
                      { "name": "T2", "components": [ { "type": "FinishState" } ] } ] } ] })");
    // The step scene has to be open first, because finishing the last sub-task sets success on its
    // StepState.
    w.open("step_carotte_peel");
    w.e.scenes.loadSceneNow("sequence.json");
    w.frames(1);
    eng::GameObject* tasks = w.object("Tasks");
    // One digit for each child in order, so "010" means that only T1 is shown.
    auto shown = [&] {
        std::string s;
        for (size_t i = 0; i < 3; ++i) s += tasks->child(i)->activeSelf() ? "1" : "0";
        return s;
    };
    auto finish = [&](size_t i) {
        tasks->child(i)->getComponent<kc::FinishState>()->isFinished = true;
    };
    EXPECT_EQ(shown(), "100");
    finish(0);
    w.frames(1);
    EXPECT_EQ(shown(), "010");
    EXPECT_FALSE(w.step().success);
    finish(1);
    w.frames(1);
    EXPECT_EQ(shown(), "001");
    // Nothing follows T2, so it stays shown and the step is won instead.
    finish(2);
    w.frames(1);
    EXPECT_EQ(shown(), "001");
    EXPECT_TRUE(w.step().success);
}

TEST(ObjectSequence, NoChildrenWarnsOnceAndNeverWins) {
    test::LogCapture log;
    test::StepWorld w;
    w.open("step_carotte_peel");
    w.e.createObject("Empty")->addComponent<kc::ObjectSequenceManager>();
    // Three frames, so that a warning repeated in every frame would be counted more than once.
    w.frames(3);
    EXPECT_EQ(log.count("no child objects to show as sub-tasks"), 1u);
    EXPECT_FALSE(w.step().success);
}
