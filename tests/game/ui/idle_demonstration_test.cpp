// The idle demonstration: when it shows, what stops it, and where the hand goes.
#include <gtest/gtest.h>

#include "game/ui/idle_demonstration.h"
#include "tests/game/ui/bubble_fixture.h"

namespace {

// A bubble world with a target that carries the demonstration and a hand for it to move. The
// constructor runs one frame before it creates them, and the tests then let time pass and watch
// the hand's active state and the "demo.shown" events.
struct Demo : test::BubbleWorld {
    eng::GameObject* hand = nullptr;
    eng::GameObject* target = nullptr;
    kc::IdleDemonstration* demo = nullptr;
    Demo() {
        frame();
        target = engine.createObject("Carrot");
        target->transform().setPosition({2, 1, 0});
        hand = engine.createObject("Hand");
        hand->setActive(false);
        demo = target->addComponent<kc::IdleDemonstration>();
        demo->hand = hand;
        // The points are relative to the target at (2, 1), so the gesture runs from (1, 1) to (3,
        // 1) in the world.
        demo->path = {{-1, 0}, {1, 0}};
        demo->message = kc::BubbleMessage("Peel it");
    }
    void frameWith(const std::function<void(eng::Input&)>& input) {
        // The source holds `input` by reference, so it is taken away again before this method
        // returns.
        runtime->setInputSource([&](eng::Engine& e, double) {
            input(e.input);
            return true;
        });
        frame();
        runtime->setInputSource(nullptr);
    }
    int shown() {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (auto& t : trace) n += t["event"] == "demo.shown";
        return n;
    }
};

}  // namespace

TEST(IdleDemonstration, ShowsAfterFiveIdleSecondsSaysTheHintAndRepeatsEveryNine) {
    Demo d;
    // Rounds to 314 frames, about 4.91 seconds; the 13 frames of the next run bring it to 5.11,
    // just past the wait.
    d.run(4.9);
    EXPECT_EQ(d.shown(), 0);
    EXPECT_FALSE(d.hand->activeSelf());
    d.run(0.2);
    EXPECT_EQ(d.shown(), 1);
    EXPECT_TRUE(d.hand->activeSelf());
    EXPECT_EQ(d.base().message().message.text.value_or(""), "Peel it");
    d.run(d.demo->showingSeconds());
    EXPECT_FALSE(d.hand->activeSelf());  // one gesture, then it goes
    // With the gesture already run this makes 8.8 seconds since the first check, just short of the
    // repeat; the next 0.3 seconds cross it.
    d.run(9 - d.demo->showingSeconds() - 0.2);
    EXPECT_EQ(d.shown(), 1);
    d.run(0.3);
    EXPECT_EQ(d.shown(), 2);
}

TEST(IdleDemonstration, APressHidesTheHandAtOnceAndAHeldPointerKeepsItAway) {
    Demo d;
    d.run(5.5);
    ASSERT_TRUE(d.hand->activeSelf());
    d.frameWith([](eng::Input& in) { in.touchEvent(3, eng::TouchPhase::Began, {100, 100}); });
    EXPECT_FALSE(d.hand->activeSelf());
    // Held for twenty seconds: the child is acting, nothing shows.
    for (int i = 0; i < 64 * 20; ++i)
        d.frameWith([](eng::Input& in) {
            // The same finger id is reported in each of the 1280 frames, 20 seconds in all, which
            // would otherwise hold two repeats.
            in.touchEvent(3, eng::TouchPhase::Stationary, {100, 100});
        });
    EXPECT_EQ(d.shown(), 1);
    d.frameWith([](eng::Input& in) { in.touchEvent(3, eng::TouchPhase::Ended, {100, 100}); });
    d.run(4.9);  // the wait starts over when the finger lifts
    EXPECT_EQ(d.shown(), 1);
    d.run(0.2);
    EXPECT_EQ(d.shown(), 2);
    // Checked without a frame in between: the hand must be hidden by the call itself.
    d.demo->Poke();
    EXPECT_FALSE(d.hand->activeSelf());
    d.target->setActive(false);  // a sub-task that is over takes its demonstration with it
    d.run(20);
    EXPECT_EQ(d.shown(), 2);
}

TEST(IdleDemonstration, TheHandFollowsThePathInTheTargetsSpaceOrTapsASinglePoint) {
    Demo d;
    kc::IdleDemonstration& demo = *d.demo;
    const float end = demo.showingSeconds();
    EXPECT_EQ(demo.pointAt(0), (eng::Vec2{-1, 0}));
    EXPECT_NEAR(demo.pointAt(end).x, 1, 1e-5);
    EXPECT_LT(demo.pointAt(end * 0.4f).x, demo.pointAt(end * 0.6f).x);
    // Stops about 0.05 seconds after the hand appears, while it is still within 0.01 of the path's
    // start.
    d.run(5.05);
    const eng::Vec3 at = d.hand->transform().position();
    EXPECT_NEAR(at.x, 1, 0.01);  // (-1, 0) beside the target at (2, 1)
    EXPECT_NEAR(at.y, 1, 0.01);

    demo.path = std::vector<eng::Vec2>{eng::Vec2{0.5f, 0.5f}};
    ASSERT_EQ(demo.path.size(), 1u);
    int presses = 0;
    bool down = false;
    for (float t = 0; t < end; t += 0.01f) {
        float press = 0;
        EXPECT_EQ(demo.pointAt(t, &press), (eng::Vec2{0.5f, 0.5f}));
        // A press counts above 0.9 and the next only after a fall below 0.1, so a value wavering
        // around one limit is not counted twice.
        if (!down && press > 0.9f) ++presses, down = true;
        if (press < 0.1f) down = false;
    }
    EXPECT_EQ(presses, 2);
}
