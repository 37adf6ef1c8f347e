// The animator: transitions by each kind of parameter, exit times, playing a state at a
// normalised time, cross-fades, events, and its clock (speed, unscaled time, disabling).
#include <functional>

#include "tests/engine/anim/anim_fixture.h"

using namespace eng;
using test::AnimTest;
using test::Probe;

namespace {

/// Has a method that clips may call but that the animated objects do not carry.
class Glass : public Component {
    KC_COMPONENT(Glass)
public:
    // The method is described like a real one, but no Glass is added to an object here, so events
    // that name it find no receiver.
    static void describe(Fields<Glass>& f) { f.method("FallSound", &Glass::FallSound); }
    void FallSound() {}
};

}  // namespace

namespace test {
// Stands outside the anonymous namespace so that other source files can call it, while Glass
// itself stays private to this one.
void registerAnimatorTestTypes(TypeRegistry& registry) {
    registerComponents<Glass>(registry);
}
}  // namespace test

namespace {

// Two states a second long; "go" holds x at 10, "idle" at 0.
std::string machine(const char* parameters, const char* transitions, bool loop = false) {
    // Both arguments are pasted between the brackets of JSON arrays, so they are comma-separated
    // objects without brackets of their own, and an empty text gives an empty array. The machine
    // starts in "idle", the first state listed; `loop` applies to that state alone. Each curve has
    // a single key, so x shows which state is posing the object.
    return std::string(R"({"parameters": [)") + parameters + R"(], "layers": [{"states": [
        {"name": "idle", "loop": )" +
           (loop ? "true" : "false") + R"(, "clip": {"length": 1,
          "curves": [{"path": "position.x", "keys": [[0, 0]]}]}},
        {"name": "go", "clip": {"length": 1, "curves": [{"path": "position.x", "keys": [[0, 10]]}]}}],
        "transitions": [)" +
           transitions + "]}]}";
}

}  // namespace

// The transitions give no duration, so the switch is complete within the advance that fires it.
// Each case first sets a value that must not fire, which shows that the later move comes from the
// condition and not from the advance itself.
TEST_F(AnimTest, TransitionsFollowEachKindOfParameter) {
    struct Case {
        const char* name;
        const char* parameter;
        const char* condition;
        std::function<void(Animator&)> near;  // set, but not enough
        std::function<void(Animator&)> fire;
    };
    const Case cases[] = {
        {"trigger", R"({"name": "t", "type": "Trigger"})", R"({"parameter": "t"})",
         [](Animator& a) { a.resetTrigger("t"); }, [](Animator& a) { a.setTrigger("t"); }},
        {"bool true", R"({"name": "b", "type": "Bool"})", R"({"parameter": "b", "mode": "If"})",
         [](Animator& a) { a.setBool("b", false); }, [](Animator& a) { a.setBool("b", true); }},
        {"bool false", R"({"name": "b", "type": "Bool", "default": true})",
         R"({"parameter": "b", "mode": "IfNot"})", [](Animator&) {},
         [](Animator& a) { a.setBool("b", false); }},
        {"int greater", R"({"name": "i", "type": "Int"})",
         R"({"parameter": "i", "mode": "Greater", "threshold": 2})",
         [](Animator& a) { a.setInteger("i", 2); }, [](Animator& a) { a.setInteger("i", 3); }},
        {"int equals", R"({"name": "i", "type": "Int"})",
         R"({"parameter": "i", "mode": "Equals", "threshold": 2})",
         [](Animator& a) { a.setInteger("i", 1); }, [](Animator& a) { a.setInteger("i", 2); }},
        {"int not equals", R"({"name": "i", "type": "Int", "default": 4})",
         R"({"parameter": "i", "mode": "NotEquals", "threshold": 4})", [](Animator&) {},
         [](Animator& a) { a.setInteger("i", 5); }},
        {"float less", R"({"name": "f", "type": "Float", "default": 1})",
         R"({"parameter": "f", "mode": "Less", "threshold": 0.5})",
         [](Animator& a) { a.setFloat("f", 0.5f); }, [](Animator& a) { a.setFloat("f", 0.25f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string transition =
            std::string(R"({"from": "idle", "to": "go", "conditions": [)") + c.condition + "]}";
        // The temporary string lives until the end of this statement, and the controller is parsed
        // from it before that.
        Animator* a = animated(machine(c.parameter, transition.c_str()).c_str());
        // For the ordered comparisons this value is the threshold itself: 2 is not greater than 2,
        // and 0.5 is not less than 0.5, so both modes are strict.
        c.near(*a);
        a->advance(0.1f);
        EXPECT_EQ(a->currentStateName(), "idle");
        c.fire(*a);
        a->advance(0.1f);
        EXPECT_EQ(a->currentStateName(), "go");
        EXPECT_EQ(a->transform().localPosition().x, 10);  // the new state shows at once
        engine.destroy(&a->gameObject());
    }
}

TEST_F(AnimTest, TriggersAreUsedUpAndAnyStateTransitionsComeFirst) {
    Animator* a =
        animated(machine(R"({"name": "t", "type": "Trigger"}, {"name": "back", "type": "Trigger"})",
                         R"({"from": "idle", "to": "go", "conditions": [{"parameter": "t"}]},
                                      {"from": "*", "to": "idle", "conditions": [{"parameter": "back"}]},
                                      {"from": "go", "to": "idle", "conditions": [{"parameter": "t"}]})")
                     .c_str());
    a->setTrigger("t");
    a->advance(0.1f);
    EXPECT_EQ(a->currentStateName(), "go");
    EXPECT_FALSE(a->getBool("t"));  // used: it does not carry "go" straight back
    a->advance(0.1f);
    EXPECT_EQ(a->currentStateName(), "go");
    // With both triggers set in "go", two transitions could fire and both lead to "idle". The
    // state cannot tell them apart; the trigger that is used up can.
    a->setTrigger("t");
    a->setTrigger("back");
    a->advance(0.1f);
    EXPECT_EQ(a->currentStateName(), "idle");
    EXPECT_FALSE(a->getBool("back"));
    EXPECT_TRUE(a->getBool("t"));  // not used by the transition that fired: still waiting
    a->advance(0.1f);
    EXPECT_EQ(a->currentStateName(), "go");
    // Any-state transitions do not restart the state they lead to.
    a->setTrigger("back");
    a->advance(0.1f);
    a->setTrigger("back");
    a->advance(0.1f);
    EXPECT_EQ(a->currentStateName(), "idle");
    // The advance that left "go" put "idle" at 0, and the next one moved it 0.1 s into its
    // one-second clip. A restart by the second "back" would have left it at 0.
    EXPECT_NEAR(a->currentNormalizedTime(), 0.1f, 1e-5);
}

TEST_F(AnimTest, ExitTimesHoldTransitionsBackUntilTheStateHasPlayedThatFar) {
    struct Case {
        const char* name;
        bool loop;
        const char* transition;
        float setAt;    // normalised time at which the bool is set (-1: never)
        float firesAt;  // normalised time of the frame that moves to "go"
    };
    // Time moves in steps of 0.1, so an exit time of 0.75 is first reached at 0.8 and one of 2.25
    // at 2.3. An exit time below 1 comes round in each pass of a loop: a bool set at 0.7 is past
    // this pass's 0.5 and fires at once, while one set at 1.2 has to wait until 1.5. An exit time
    // above 1 counts the passes from the start of the state.
    const Case cases[] = {
        {"exit time alone", false, R"("hasExitTime": true, "exitTime": 0.75)", -1, 0.8f},
        {"condition early waits for the exit time", false,
         R"("hasExitTime": true, "exitTime": 0.5, "conditions": [{"parameter": "b"}])", 0.1f, 0.5f},
        {"condition late fires at once", false,
         R"("hasExitTime": true, "exitTime": 0.5, "conditions": [{"parameter": "b"}])", 0.7f, 0.7f},
        {"loop: later in the same pass", true,
         R"("hasExitTime": true, "exitTime": 0.5, "conditions": [{"parameter": "b"}])", 0.7f, 0.7f},
        {"loop: next pass waits for its point", true,
         R"("hasExitTime": true, "exitTime": 0.5, "conditions": [{"parameter": "b"}])", 1.2f, 1.5f},
        {"loop: more than a pass", true, R"("hasExitTime": true, "exitTime": 2.25)", -1, 2.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string t = std::string(R"({"from": "idle", "to": "go", )") + c.transition + "}";
        Animator* a =
            animated(machine(R"({"name": "b", "type": "Bool"})", t.c_str(), c.loop).c_str());
        float moved = -1;
        // The limit of 40 steps ends the search if the transition never fires; `moved` then stays
        // at -1 and the comparison below fails.
        for (int frame = 1; frame <= 40 && moved < 0; ++frame) {
            float now = frame * 0.1f;  // normalised: the clip is a second long
            // The bool is set before the advance that reaches `now`, so it counts in that same
            // step. The small tolerance keeps float rounding of the product from putting it off by
            // a step. Setting it again in later steps changes nothing.
            if (c.setAt >= 0 && now >= c.setAt - 1e-4f) a->setBool("b", true);
            a->advance(0.1f);
            if (a->currentStateName() == "go") moved = now;
        }
        EXPECT_NEAR(moved, c.firesAt, 1e-4);
        engine.destroy(&a->gameObject());
    }
}

TEST_F(AnimTest, PlayShowsAStateAtANormalisedTimeOnTheFirstLayerThatHasIt) {
    test::Warnings w;
    Animator* a = animated(R"({"layers": [
        {"name": "Base", "states": [{"name": "rest", "clip": {"curves": [{"path": "position.y", "keys": [[0, 0]]}]}}]},
        {"name": "Arms", "states": [{"name": "idle"},
           {"name": "over_roll", "clip": {"curves": [{"path": "position.x", "keys": [[0, 0], [2, 20]]}]}}]}]})");
    // Layer -1 searches the layers in order and finds the state on layer 1. The clip runs for 2 s,
    // so the normalised time 0.25 is 0.5 s, where the curve from 0 to 20 stands at 5.
    a->play("over_roll", -1, 0.25f);
    // The state's name changes with the call itself, while its pose waits for the next advance.
    EXPECT_EQ(a->currentStateName(1), "over_roll");
    a->advance(0.1f);  // shown at exactly the time asked for, not moved on
    EXPECT_NEAR(a->transform().localPosition().x, 5, 1e-5);
    EXPECT_NEAR(a->currentNormalizedTime(1), 0.25f, 1e-6);
    a->advance(0.1f);
    EXPECT_NEAR(a->transform().localPosition().x, 6, 1e-5);
    // Without a time the playing state goes on; with one it jumps (past the end it holds).
    a->play("over_roll");
    a->advance(0.1f);
    EXPECT_NEAR(a->transform().localPosition().x, 7, 1e-4);
    // 1.5 is past the end of a clip that does not loop: the normalised time is reported as given,
    // while the pose holds the last key, 20.
    a->play("over_roll", 1, 1.5f);
    a->advance(0.1f);
    EXPECT_NEAR(a->currentNormalizedTime(1), 1.5f, 1e-6);
    EXPECT_NEAR(a->transform().localPosition().x, 20, 1e-5);
    // Both calls fail with a warning and leave the playing state as it was.
    a->play("over_roll", 0, 0);  // not on that layer
    a->play("nowhere");
    EXPECT_EQ(a->currentStateName(1), "over_roll");
    EXPECT_EQ(w.count("has no state 'over_roll' on layer 0"), 1);
    EXPECT_EQ(w.count("has no state 'nowhere'"), 1);
}

TEST_F(AnimTest, CrossFadesReportTheStateLeftAndBlendNumbers) {
    Animator* a = animated(machine(R"({"name": "b", "type": "Bool"})",
                                   R"({"from": "idle", "to": "go", "duration": 0.4,
                                       "conditions": [{"parameter": "b"}]})")
                               .c_str());
    a->advance(0.1f);
    a->setBool("b", true);
    a->advance(0.1f);  // the fade begins
    EXPECT_TRUE(a->isInTransition());
    // During the fade the state being left still counts as the current one, and the one coming in
    // is reported as next. Code that asks for the current state sees "go" only when the fade is
    // over.
    EXPECT_EQ(a->currentStateName(), "idle");
    EXPECT_EQ(a->nextStateName(), "go");
    a->advance(0.2f);  // halfway
    EXPECT_TRUE(a->isInTransition());
    // The advance that began the fade left it at 0, so 0.2 of 0.4 gives equal weights: 0.5 * 0 +
    // 0.5 * 10 = 5.
    EXPECT_NEAR(a->transform().localPosition().x, 5, 1e-4);
    a->advance(0.2f);
    EXPECT_FALSE(a->isInTransition());
    EXPECT_EQ(a->currentStateName(), "go");
    EXPECT_EQ(a->nextStateName(), "");
    EXPECT_EQ(a->transform().localPosition().x, 10);
}

TEST_F(AnimTest, EventsCallTheObjectsMethodsOncePerPass) {
    test::Warnings w;
    Animator* a =
        animated(R"({"parameters": [{"name": "t", "type": "Trigger"}], "layers": [{"states": [
        {"name": "strip", "loop": true, "clip": {"length": 1, "events": [
          {"time": 0, "method": "Posey"}, {"time": 0.5, "method": "Release"}]}},
        {"name": "once", "clip": {"length": 1, "events": [{"time": 1, "method": "Release"},
          {"time": 0.2, "method": "FallSound"}]}}],
        "transitions": [{"from": "strip", "to": "once", "conditions": [{"parameter": "t"}]}]}]})");
    Probe* probe = a->gameObject().getComponent<Probe>();
    // The first step includes its own start, otherwise an event at time 0 would be missed in the
    // first pass.
    a->advance(0.25f);  // [0, 0.25]: the start of the first pass
    EXPECT_EQ(probe->posed, 1);
    EXPECT_EQ(probe->released, 0);
    a->advance(2.0f);  // through 0.5, 1, 1.5 and 2
    // The step runs from 0.25 to 2.25 and crosses two whole loops: "Release" at 0.5 and 1.5,
    // "Posey" at 1 and 2, on top of the one made before. A long step must not skip the events of
    // the passes inside it.
    EXPECT_EQ(probe->released, 2);
    EXPECT_EQ(probe->posed, 3);
    a->setTrigger("t");
    // The first of these steps takes "strip" from 2.25 to 2.35, where it has no event, and
    // switches. The single new "Release" is therefore the one at the very end of "once", and
    // holding the last pose does not repeat it.
    for (int i = 0; i < 30; ++i) a->advance(0.1f);  // "once" ends and holds its last pose
    EXPECT_EQ(probe->released, 3);
    // No component has FallSound: one warning per clip and method, however often it passes.
    EXPECT_EQ(w.count("'FallSound'"), 1);
    Animator* b = animated(R"({"layers": [{"states": [{"name": "s", "loop": true, "clip":
        {"length": 0.1, "events": [{"time": 0.05, "method": "FallSound"}]}}]}]})");
    for (int i = 0; i < 5; ++i) b->advance(0.1f);
    // The second animator has a clip of its own, so it adds one warning, although its event passes
    // in each of the five loops.
    EXPECT_EQ(w.count("'FallSound'"), 2);
    // A disabled component is not called.
    probe->setEnabled(false);
    a->play("strip", 0, 0);
    a->advance(0.1f);  // the state shows as played, at 0
    // This step ends exactly on the event at 0.5, which still counts as reached. With the probe
    // disabled the call is not made and a warning takes its place.
    a->advance(0.5f);
    EXPECT_EQ(probe->released, 3);
    EXPECT_EQ(w.count("'Release'"), 1);
}

// The animators are driven by engine.frame through the fixture's animation system here, not by
// calling advance, because the choice of clock is what matters.
TEST_F(AnimTest, AnimatorsRunOnTheirOwnClockInTheFrame) {
    // The curve rises by 1 a second for 10 s, so x reads directly as the seconds the animator has
    // run.
    const char* json = R"({"layers": [{"states": [{"name": "dots", "loop": true, "clip":
        {"curves": [{"path": "position.x", "keys": [[0, 0], [10, 10]]}]}}]}]})";
    Animator* scaled = animated(json, "Clock");
    Animator* unscaled = animated(json, "Bubble");
    unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
    Animator* fast = animated(json, "Fast");
    fast->speed = 2;
    auto x = [](Animator* a) { return a->transform().localPosition().x; };
    engine.frame(0.25f);
    engine.frame(0.25f);
    engine.time.timeScale = 0;  // the game is paused
    engine.frame(0.25f);
    engine.frame(0.25f);
    // Two of the four frames ran before the pause: the scaled clock has 0.5 s, the unscaled one 4
    // * 0.25 = 1 s, and the one at double speed 2 * 0.5 = 1 s.
    EXPECT_NEAR(x(scaled), 0.5f, 1e-5);
    EXPECT_NEAR(x(unscaled), 1.0f, 1e-5);
    EXPECT_NEAR(x(fast), 1.0f, 1e-5);
    // Game time has to run again, or the next check could not tell a disabled animator from a
    // paused one.
    engine.time.timeScale = 1;

    // Disabled: frozen. Enabled again: back to the start of its default state.
    scaled->setEnabled(false);
    engine.frame(0.25f);
    EXPECT_NEAR(x(scaled), 0.5f, 1e-5);
    scaled->setEnabled(true);
    engine.frame(0.25f);
    // Going on from where it froze would give 0.75; starting again from 0 gives 0.25, which is
    // 0.025 of the 10 s clip.
    EXPECT_NEAR(x(scaled), 0.25f, 1e-5);
    EXPECT_NEAR(scaled->currentNormalizedTime(), 0.025f, 1e-5);
    // Unless it keeps its state.
    unscaled->keepStateOnDisable = true;
    unscaled->gameObject().setActive(false);
    unscaled->gameObject().setActive(true);
    engine.frame(0.25f);
    // It had reached 1 and went on through the two frames in which the other one was switched off
    // and on, to 1.5. This frame makes it 1.75; a reset would have given 0.25.
    EXPECT_NEAR(x(unscaled), 1.75f, 1e-5);
}
