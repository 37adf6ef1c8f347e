// The door scene: its phases from the bell to the welcome, the handle's full press, the
// 20- and 30-second rules and the lose sequence to the restart button.
#include <gtest/gtest.h>

#include "tests/game/ending/door_world.h"

namespace {

using kc::Door;
using kc::DoorHandle;

// The phase the door scene is in, read from what the player sees.
std::string phase(test::DoorWorld& w) {
    const Door& d = w.door();
    if (w.host().endSequenceStarted) return kc::GameState::instance->isGameLost ? "Lose" : "Win";
    if (d.fsm.currentState == Door::State::Closed && !w.handle().isUnlocked) return "Ringing";
    if (d.fsm.currentState == Door::State::Closed && !d.isOpen) return "Handle settling";
    return "Opening";
}

struct Phase {
    std::string name;
    double from;  // scene seconds
};

// Runs the scene until `until`, recording each phase with the time it began.
std::vector<Phase> phases(test::DoorWorld& w, double until, double pressAt = -1) {
    std::vector<Phase> seen;
    const double start = w.e.time.time;
    bool pressed = false, released = false;
    while (w.e.time.time - start < until) {
        const double t = w.e.time.time - start;
        if (pressAt >= 0 && !pressed && t >= pressAt) {
            w.handle().OnPointerDown(w.pointer());
            pressed = true;
        }
        if (pressed && !released && t >= pressAt + 0.3) {
            w.handle().OnPointerUp(w.pointer());
            released = true;
        }
        w.frame();
        const std::string p = phase(w);
        if (seen.empty() || seen.back().name != p) seen.push_back({p, w.e.time.time - start});
    }
    return seen;
}

}  // namespace

TEST(DoorScene, AFullPressOpensTheDoorOntoTheWelcomeAndTheWinScene) {
    test::DoorWorld w;
    const std::vector<Phase> seen = phases(w, 5.0, 1.0);
    // Phase, and when it begins (scene seconds): the press is released at 1.3 s, the handle
    // comes back up over 0.15 s, the door swings open over 0.8 s.
    const std::vector<Phase> expected = {
        {"Ringing", 0}, {"Handle settling", 1.3}, {"Opening", 1.5}, {"Win", 2.35}};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].name, expected[i].name);
        EXPECT_NEAR(seen[i].from, expected[i].from, 0.1) << expected[i].name;
    }
    EXPECT_FALSE(w.handleObject().activeSelf()) << "the handle goes once the door opens";
    EXPECT_FALSE(w.bell().enabled()) << "the bell stops once the door opens";
    EXPECT_EQ(w.played("front_doorbell"), 1u) << "rang at 0 s; opened before the next ring";
    EXPECT_EQ(w.played("handle_press"), 1u);
    EXPECT_EQ(w.played("handle_release"), 1u);
    EXPECT_EQ(w.played("door_open"), 1u);
    EXPECT_EQ(w.played("neighbour_hello"), 1u);
    EXPECT_EQ(w.hostState(), "cool");
    EXPECT_EQ(w.said(), "Mmm, my dinner! Thank you, little chef!");
    // "ah", 0.5 s, the welcome, 1.5 s, "cool", 1 s: the win scene 3 s after the opening.
    EXPECT_TRUE(w.requested().empty());
    ASSERT_TRUE(w.runUntil([&] { return !w.requested().empty(); }, 1));
    EXPECT_EQ(w.requested(), (std::vector<std::string>{"end_win"}));
    double openAt = -1, winAt = -1;
    for (const auto& j : w.trace) {
        if (j["event"] == "sound.play" && j["definition"] == "door_open") openAt = j["time"];
        if (j["event"] == "scene.requested") winAt = j["time"];
    }
    EXPECT_NEAR(winAt - openAt, 0.8 + 3.0, 0.05);
}

TEST(DoorScene, APressThatLeavesTheHandleClicksButDoesNotUnlockAndTheBellRingsEveryTwoSeconds) {
    test::DoorWorld w;
    w.run(0.5);
    w.handle().OnPointerDown(w.pointer());
    bool wentDown = false;
    for (int i = 0; i < 20; ++i) {
        w.frame();
        wentDown |= w.handle().fsm.currentState == DoorHandle::State::Pressed;
    }
    w.handle().OnPointerOut(w.pointer());
    w.handle().OnPointerUp(w.pointer());
    w.run(5.0);  // 5.8 s in all
    EXPECT_TRUE(wentDown);
    EXPECT_FALSE(w.handle().isUnlocked);
    EXPECT_EQ(w.handle().fsm.currentState, DoorHandle::State::Released);
    EXPECT_EQ(w.door().fsm.currentState, Door::State::Closed);
    EXPECT_TRUE(w.handleObject().activeSelf());
    EXPECT_EQ(w.played("handle_press"), 1u);
    EXPECT_EQ(w.played("handle_release"), 1u);
    EXPECT_EQ(w.played("front_doorbell"), 3u) << "at 0, 2 and 4 s";
}

TEST(DoorScene,
     UntouchedTheDoorOpensAfterTwentySecondsOntoTheLoseSequenceAndAfterThirtyTheKitchen) {
    test::DoorWorld w;
    w.gs().isGameLost = true;
    ASSERT_TRUE(w.runUntil([&] { return w.handle().isUnlocked; }, 25));
    EXPECT_GT(w.host().time, 20);
    EXPECT_LT(w.host().time, 20 + 2 * test::DoorWorld::kFrame);

    const std::vector<Phase> seen = phases(w, 9.5);
    // The handle was at rest already: the door opens at once.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, "Opening");
    EXPECT_EQ(seen[1].name, "Lose");
    // The lose sequence, step by step after the door has opened.
    EXPECT_EQ(w.said(), "Time is up! Let's cook again.");
    EXPECT_TRUE(w.base().message().reuseExisting);
    EXPECT_FALSE(w.base().message().persistent);
    EXPECT_EQ(w.hostState(), "nope");
    EXPECT_FALSE(w.door().isOpen);
    EXPECT_EQ(w.door().fsm.currentState, Door::State::Closed) << "it shut again";
    EXPECT_FALSE(w.opener().enabled());
    EXPECT_FALSE(w.handleObject().activeSelf()) << "and cannot be opened again";
    EXPECT_EQ(w.played("door_close"), 1u);
    ASSERT_EQ(w.base().buttons().size(), 1u);
    ASSERT_TRUE(w.base().buttons()[0].msg.text);
    EXPECT_EQ(*w.base().buttons()[0].msg.text, "Cook again");
    EXPECT_TRUE(w.requested().empty()) << "the host waits for the button until 30 s";

    ASSERT_TRUE(w.runUntil([&] { return !w.requested().empty(); }, 2));
    EXPECT_GT(w.host().time, 30);
    EXPECT_EQ(w.requested(), (std::vector<std::string>{"start_cuisine"}));
}

TEST(DoorScene, TheLoseSequenceTimesAndItsRestartButtonLeadToTheKitchen) {
    test::DoorWorld w;
    w.gs().isGameLost = true;
    w.host().restartScene = kc::GameScene::StartCuisine;
    w.frame();
    w.handle().OnPointerDown(w.pointer());
    w.handle().OnPointerUp(w.pointer());
    ASSERT_TRUE(w.runUntil([&] { return w.host().endSequenceStarted; }, 3));
    // (seconds after the door opened, what has happened by then)
    struct Step {
        double at;
        std::string host, said;
        bool doorToOpen;
        size_t buttons;
    };
    const Step steps[] = {
        {0.05, "ah", "Press the handle to open the door!", true, 0},
        {1.05, "ah", "Oh no, my dinner is not ready yet!", true, 0},
        {2.7, "nope", "Oh no, my dinner is not ready yet!", true, 0},
        {3.25, "nope", "Time is up! Let's cook again.", true, 0},
        {4.55, "nope", "Time is up! Let's cook again.", false, 0},
        {6.6, "nope", "Time is up! Let's cook again.", false, 1},
    };
    const double opened = w.e.time.time;
    for (const Step& s : steps) {
        w.runUntil([&] { return w.e.time.time - opened >= s.at; }, 8);
        SCOPED_TRACE(s.at);
        EXPECT_EQ(w.hostState(), s.host);
        EXPECT_EQ(w.said(), s.said);
        EXPECT_EQ(w.door().isOpen, s.doorToOpen);
        EXPECT_EQ(w.base().buttons().size(), s.buttons);
    }
    ASSERT_EQ(w.base().buttons().size(), 1u);
    w.base().buttons()[0].action();
    EXPECT_EQ(w.requested(), (std::vector<std::string>{"start_cuisine"}));
}
