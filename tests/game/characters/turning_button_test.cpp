// The start dial, wound by scripted mouse and finger moves on the real start scene.
#include "game/characters/turning_button_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/headless/runner.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/runtime.h"
#include "game/flow/game_state.h"
#include "game/flow/persistent_data.h"
#include "game/game_module.h"
#include "tests/game/characters/character_world.h"
#include "tests/support/temp_dir.h"

namespace {

using kc::TurningButtonScript;

// The result is wrapped into the range above -180 up to and including 180, so a half turn comes
// out as +180 however it was written: 0 to -180 and 0 to 540 both give 180. The inputs may lie
// outside one circle: from 359 to -11 is -370, which wraps to -10.
TEST(TurningButtonAngles, DeltaAngleIsTheSignedShortestTurn) {
    struct Case {
        float from, to, expected;
    } cases[] = {
        {359, -11, -10}, {10, 0, -10},  {350, 10, 20}, {0, 180, 180},
        {0, -180, 180},  {0, 540, 180}, {0, 359, -1},  {90, 90, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(TurningButtonScript::DeltaAngle(c.from, c.to), c.expected, 1e-3)
            << c.from << " -> " << c.to;
}

// Only the direction from the centre counts, not the distance: points 1, 2 and 3 units away all
// give plain quarter turns. Left is 90 and right is 270, so a clockwise turn makes the angle fall.
TEST(TurningButtonAngles, MaskAnglesStartStraightUpAndGrowCounterClockwise) {
    struct Case {
        eng::Vec3 at;
        float expected;
    } cases[] = {{{0, 2, 0}, 0}, {{-1, 0, 0}, 90}, {{0, -3, 0}, 180}, {{1, 0, 0}, 270}};
    for (const auto& c : cases)
        EXPECT_NEAR(TurningButtonScript::MaskAngle(c.at), c.expected, 1e-3) << c.expected;
}

// gtest builds a new fixture for each test, so the scene is loaded afresh and a dial wound down in
// one test does not carry over into the next.
struct Dial : ::testing::Test {
    test::CharacterWorld world{"scenes/start_rewind_chrono.json"};
    TurningButtonScript& dial() {
        return *world.engine.find("Dial")->getComponent<TurningButtonScript>();
    }
    int masksOn() {
        int n = 0;
        for (const auto& c : world.engine.find("Masks")->children())
            n += c->getComponent<eng::SpriteMask>()->isOn();
        return n;
    }
    /// Masks whose ring place is above the dial's angle: the ones that must be on.
    int masksPassed() {
        int n = 0;
        // The dial runs downwards from 359, so a mask is passed once the dial's angle is below the
        // mask's own. At 329 the mask at 345 counts and nothing below 329 does, which gives 1.
        for (const auto& c : world.engine.find("Masks")->children())
            n += dial().currentAngle <
                 TurningButtonScript::MaskAngle(c->transform().localPosition());
        return n;
    }
    /// Presses the mouse at `from` degrees around the centre and moves it by `step` degrees per
    /// frame `count` times; the button stays down.
    void wind(float from, float step, int count) {
        world.mouse(world.around(from), 1);
        for (int i = 1; i <= count; ++i) world.mouse(world.around(from + step * i));
    }
    void release() { world.mouse(world.around(0), 0); }
};

TEST_F(Dial, OnlyClockwiseTurnsMoveIt) {
    wind(90, 10, 3);  // counter-clockwise
    // The pointer went from 90 to 120, against the direction that counts, so the goal keeps its
    // starting value of 359.
    EXPECT_FLOAT_EQ(dial().angleGoal, 359);
    world.frames(3);
    EXPECT_FLOAT_EQ(dial().currentAngle, 359);
    EXPECT_EQ(masksOn(), 0);

    // The button is still down, so this continues the first grab instead of starting another. The
    // pointer comes back from 120 to 90, and those 30 degrees only undo the earlier
    // counter-clockwise way; a dial that had forgotten that way would now have a goal of 329.
    wind(110, -10, 2);  // back to where it started: the grab keeps its offset
    EXPECT_FLOAT_EQ(dial().angleGoal, 359);
    release();
    wind(120, -10, 3);  // a new grab, clockwise
    // Only the 30 degrees since this press count: 359 - 30 = 329. At 11 degrees a step the dial
    // needs three steps, so the five frames below are enough.
    EXPECT_NEAR(dial().angleGoal, 329, 0.05);
    world.frames(5);
    EXPECT_NEAR(dial().currentAngle, 329, 0.05);
    // The transform reports a signed turn, so 329 reads as 329 - 360 = -31.
    EXPECT_NEAR(world.engine.find("Dial")->transform().turnDegrees(), -31, 0.05)
        << "the knob shows the dial's angle";
    EXPECT_EQ(masksOn(), 1) << "the first segment sits at 345 degrees";
    EXPECT_EQ(world.soundRequests("dial_rewind"), 1u);
}

TEST_F(Dial, AJumpOfSixtyDegreesOrMoreIsIgnoredAndTheNextSmallStepCounts) {
    // The limit itself is refused: 59 degrees still counts as a turn, 60 does not. The first case
    // takes the goal from 359 to 300, and the small step after it to 295.
    struct Case {
        float jump;
        bool moves;
    } cases[] = {{-59, true}, {-60, false}, {-90, false}, {-170, false}};
    for (const auto& c : cases) {
        const float before = dial().angleGoal;
        wind(90, c.jump, 1);
        EXPECT_NEAR(dial().angleGoal, c.moves ? before + c.jump : before, 0.05) << c.jump;
        // The goal did not follow the jump: a small step from where it stands moves it.
        const float stand = c.moves ? 90 + c.jump : 90;
        // The step is measured from the last accepted place and not from the last pointer
        // position. After a refused jump from 90 to 30 the pointer goes to 85, which is 5 degrees
        // clockwise of 90, although it is 55 degrees counter-clockwise of 30.
        world.mouse(world.around(stand - 5));
        EXPECT_NEAR(dial().angleGoal, before + (c.moves ? c.jump : 0) - 5, 0.05)
            << "then a 5-degree step after a jump of " << c.jump;
        release();
        // The dial must reach its goal before the next case, because a new press pulls the goal
        // back to the dial's current angle and `before` would no longer fit. The largest way is 59
        // + 5 = 64 degrees, six steps of 11.
        world.frames(12);
    }
}

TEST_F(Dial, AFastTurnCatchesUpElevenDegreesAStepAndLightsEachMaskWithItsOwnTick) {
    // Each move is 50 degrees, under the limit of 60, so all five are accepted: 359 - 250 = 109.
    wind(90, -50, 5);  // the goal runs 250 degrees ahead in five frames
    release();
    EXPECT_NEAR(dial().angleGoal, 109, 0.05);
    std::vector<float> shown;
    while (dial().currentAngle > dial().angleGoal + 1e-3f) {
        const float before = dial().currentAngle;
        world.frame();
        shown.push_back(before - dial().currentAngle);
        // Compared after each single frame, so a mask that lights a step late or early shows up at
        // the angle where it happens, not just in the final count.
        EXPECT_EQ(masksOn(), masksPassed()) << "at " << dial().currentAngle;
        // Ends the test if the dial stops short of its goal, which would otherwise keep this loop
        // running for good. The whole 250 degrees take only 23 steps of 11.
        ASSERT_LT(shown.size(), 30u);
    }
    // The last step is left out because it covers only what remains: 250 is 22 steps of 11 and one
    // of 8. Writing `i + 1 < size()` also avoids the unsigned wrap that `size() - 1` would give on
    // an empty list.
    for (size_t i = 0; i + 1 < shown.size(); ++i) EXPECT_NEAR(shown[i], 11, 1e-3) << i;
    EXPECT_LE(shown.back(), 11 + 1e-3);
    // The segments sit 30 degrees apart, so those above 109 number (345 - 135) / 30 + 1 = 8.
    EXPECT_EQ(masksOn(), 8) << "segments from 345 down to 135";
    EXPECT_EQ(world.soundRequests("dial_rewind"), 8u) << "one tick asked for per segment";
}

TEST_F(Dial, ANewGrabStopsTheCatchUpWhereTheDialIs) {
    wind(90, -50, 3);
    release();
    world.frames(2);
    const float where = dial().currentAngle;
    // The goal must be more than one step away, or the step taken in the press frame would be cut
    // short and the last check could not expect a full 11. The goal is 209, and the seven frames
    // so far take at most 77 of the 150 degrees.
    ASSERT_GT(where, dial().angleGoal + 11);
    world.mouse(world.around(200), 1);
    // A press drops the rest of the way: the goal moves to the dial instead of the dial to the
    // goal, and the five frames after it change nothing.
    EXPECT_FLOAT_EQ(dial().angleGoal, dial().currentAngle);
    world.frames(5);
    EXPECT_FLOAT_EQ(dial().currentAngle, dial().angleGoal);
    EXPECT_NEAR(dial().currentAngle, where - 11, 1e-3) << "the step of the press frame only";
}

// Winding the whole turn with the mouse or a finger: the goal stops at 0, the last segment
// lights, the dial completes in that same frame's update, once, and 2 s later the game starts.
TEST(DialWound, AWholeTurnCompletesOnceWithSplashesAndChimeThenStartsTheGame) {
    for (int pointer : {-1, 0}) {  // the mouse, then a finger
        SCOPED_TRACE(pointer < 0 ? "mouse" : "finger");
        // Built inside the loop so that the finger's pass starts with an unwound dial and without
        // the saved flag of the mouse's pass.
        test::CharacterWorld world{"scenes/start_rewind_chrono.json"};
        auto& state = *kc::GameState::instance;
        auto& dial = *world.engine.find("Dial")->getComponent<TurningButtonScript>();
        // Gives both pointers one set of phases. For the mouse, 1 presses, 0 releases and -1 moves
        // it with the button left as it is.
        auto move = [&](float degrees, eng::TouchPhase phase) {
            if (pointer < 0)
                world.mouse(world.around(degrees), phase == eng::TouchPhase::Began   ? 1
                                                   : phase == eng::TouchPhase::Ended ? 0
                                                                                     : -1);
            else
                world.touch(pointer, phase, world.around(degrees));
        };
        move(90, eng::TouchPhase::Began);
        int litFrame = -1, finishedFrame = -1;
        for (int i = 1; i <= 80 && finishedFrame < 0; ++i) {
            // Each move is 10 degrees, less than the 11 the dial can follow in a step. The pointer
            // stops after at most 400 degrees, more than the 359 the dial has; the remaining
            // frames only give it time to finish.
            move(90 - 10.0f * float(std::min(i, 40)), eng::TouchPhase::Moved);
            if (litFrame < 0 && dial.lastMask->isOn()) litFrame = i;
            if (dial.finished) finishedFrame = i;
        }
        EXPECT_FLOAT_EQ(dial.angleGoal, 0) << "never below 0";
        // Needed beside the next check: if neither event happened, both counters would still be -1
        // and would compare equal.
        EXPECT_GT(litFrame, 0);
        EXPECT_EQ(finishedFrame, litFrame) << "noticed by the update after the physics step";
        EXPECT_FLOAT_EQ(dial.currentAngle, 0);
        int on = 0;
        for (const auto& c : world.engine.find("Masks")->children())
            on += c->getComponent<eng::SpriteMask>()->isOn();
        EXPECT_EQ(on, 12);
        EXPECT_EQ(world.countEvents("sound.play", "dial_complete"), 1u);
        for (const auto& s : world.engine.find("Splashes")->children())
            EXPECT_EQ(s->getComponent<eng::Animator>()->currentStateName(), "burst") << s->name();

        move(200, eng::TouchPhase::Moved);  // finished: turns change nothing
        move(200, eng::TouchPhase::Ended);
        EXPECT_FLOAT_EQ(dial.currentAngle, 0);
        EXPECT_NEAR(world.engine.find("Dial")->transform().turnDegrees(), 0, 1e-3);
        EXPECT_EQ(world.countEvents("sound.play", "dial_complete"), 1u);

        // The flag and the session both have to wait for the delay, so they are checked just
        // before it runs out and again six frames later.
        world.frames(94);  // 1.96 s after completion, with the two frames above
        EXPECT_FALSE(state.isSessionStarted);
        EXPECT_FALSE(kc::PersistentData::GameWasStarted());
        world.frames(6);
        EXPECT_TRUE(state.isSessionStarted);
        EXPECT_TRUE(kc::PersistentData::GameWasStarted());
        world.frames(2);
        // From here on the `dial` reference must not be used, because its scene has been replaced;
        // the lookup by name is the valid way to ask.
        EXPECT_EQ(world.engine.find("Dial"), nullptr) << "the first step replaced the dial";
    }
}

TEST(DialWound, WithoutAGameStateItSavesTheFlagWarnsAndStays) {
    test::LogCapture log;
    test::CharacterWorld world{"scenes/start_rewind_chrono.json"};
    world.engine.destroy(&kc::GameState::instance->gameObject());
    world.frame();
    auto& dial = *world.engine.find("Dial")->getComponent<TurningButtonScript>();
    // Completion hangs on this mask being on and not on the angle, so lighting it by hand finishes
    // a dial that was not wound at all.
    dial.lastMask->setEnabled(true);  // the scene itself may light the last segment
    world.frame();
    EXPECT_TRUE(dial.finished);
    world.frames(101);
    // The flag is saved although there is no game to start, and the scene stays because nothing
    // takes over the change to the first step.
    EXPECT_TRUE(kc::PersistentData::GameWasStarted());
    EXPECT_EQ(log.count("StartNextScene: no GameState to start"), 1u);
    EXPECT_NE(world.engine.find("Dial"), nullptr);
}

// The repository's headless script winds the real dial with the mouse and the game starts.
TEST(DialWound, TheWindTheDialScriptStartsTheGame) {
    const auto dir = test::uniqueTempPath("kc-dial-script");
    std::filesystem::create_directories(dir);
    {
        // This block destroys the runner and the runtime before the trace file is read below.
        test::LogCapture quiet(eng::LogLevel::Error);
        eng::RuntimeOptions settings;
        settings.contentRoots = {
            (std::filesystem::path(KC_TEST_DATA).parent_path() / "characters" / "data").string(),
            KC_CONTENT_BUILD_DIR, KC_SOURCE_CONTENT};
        settings.buildList = "rewind_build.json";
        // Saved flags go to the temporary directory, so the run neither reads nor changes those of
        // another run.
        settings.prefsPath = (dir / "prefs.json").string();
        settings.game = std::make_unique<kc::GameModule>();
        eng::RunOptions options;
        options.scriptPath = std::string(KC_SOURCE_CONTENT) + "/scripts/wind_the_dial.json";
        options.tracePath = (dir / "trace.jsonl").string();
        auto runtime = std::make_unique<eng::Runtime>(std::move(settings));
        eng::HeadlessRunner runner(*runtime, options);
        EXPECT_EQ(runner.run(), eng::RunOk) << runner.error();
    }
    // Keeps three kinds of event and drops the rest, so the exact comparison below checks their
    // order as well: the chime, then the saved flag, then the first step.
    std::vector<std::string> story;
    std::ifstream in(dir / "trace.jsonl");
    for (std::string l; std::getline(in, l);) {
        auto j = eng::Json::parse(l);
        const std::string ev = j["event"];
        if (ev == "scene.loaded") story.push_back(ev + " " + j["scene"].get<std::string>());
        if (ev == "sound.play" && j["definition"] == "dial_complete") story.push_back("chime");
        if (ev == "pref.write") story.push_back(ev + " " + j["key"].get<std::string>());
    }
    EXPECT_EQ(story, (std::vector<std::string>{
                         "scene.loaded main", "scene.loaded start_rewind_chrono", "chime",
                         "pref.write GAME_STARTED", "scene.loaded step_first"}));
    std::filesystem::remove_all(dir);
}

TEST(DialWound, ADialWithoutItsSegmentsSaysSoAndNeverCompletes) {
    test::LogCapture log;
    test::CharacterWorld world{"bare_dial.json"};
    auto& dial = *world.engine.find("Dial")->getComponent<TurningButtonScript>();
    // Setting the goal directly stands in for winding. From 359 the dial needs 33 steps of 11, so
    // 40 frames bring it to 0, where it still does not finish because it has no last mask.
    dial.angleGoal = 0;
    world.frames(40);
    EXPECT_FLOAT_EQ(dial.currentAngle, 0);
    EXPECT_FALSE(dial.finished);
    EXPECT_EQ(log.count("TurningButtonScript on 'Dial': field \"lastMask\" names no SpriteMask"),
              1u);
    EXPECT_EQ(log.count("field \"masks\" names no object"), 1u);
}

}  // namespace
