// The carrot peeling: the peeler's drag along the carrot, the reveal mask, the throw at each
// side's end, the strips, and both carrots of the step scene peeled to the step's win.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/error.h"
#include "engine/physics/rigidbody2d.h"
#include "game/flow/step_state.h"
#include "game/kitchen/peeling/epluchures.h"
#include "game/ui/cursor_markers.h"
#include "game/ui/idle_demonstration.h"
#include "game/ui/task_message_sequence.h"
#include "tests/game/kitchen/peeling/peel_world.h"

namespace {

using kc::CarotteState;
using PeelState = kc::CarotteState::State;
using test::PeelWorld;

constexpr float kDeg = 3.14159265f / 180;

TEST(DragLinearRules, ClampTiltAndStripGrowth) {
    PeelWorld w({"scenes/peel_one.json"});
    eng::GameObject* line = w.engine.createObject("Line");
    line->addComponent<kc::LinearRange>();
    line->addComponent<kc::LinearRangeLimits>();  // 0 to 1
    auto* d = w.engine.createObject("Tool")->addComponent<kc::DragLinear>();
    d->linearRangeObj = line;

    struct ClampCase {
        bool clampMin, clampMax;
        float pos, expected;
        bool touchMin, touchMax;
    } clamps[] = {
        {true, false, -1, 0, true, false},       {true, false, 0, 0, true, false},
        {true, false, 0.5f, 0.5f, false, false}, {true, false, 2, 2, false, false},
        {true, true, 2, 1, false, true},         {true, true, 1, 1, false, true},
        {false, false, -1, -1, false, false},    {false, true, -1, -1, false, false},
    };
    for (const auto& c : clamps) {
        d->clampMin = c.clampMin;
        d->clampMax = c.clampMax;
        bool touchMin = !c.touchMin, touchMax = !c.touchMax;
        EXPECT_FLOAT_EQ(d->Clamp(c.pos, touchMin, touchMax), c.expected) << c.pos;
        EXPECT_EQ(touchMin, c.touchMin) << c.pos;
        EXPECT_EQ(touchMax, c.touchMax) << c.pos;
        EXPECT_FLOAT_EQ(d->Clamp(c.pos), c.expected) << c.pos;
    }

    // The pointer's angle seen from the grab point, over the lever arm (at least 2 units).
    struct TiltCase {
        float offset, normalOffset, pointerY, expected;
    } tilts[] = {
        {0, 0, 2 * std::tan(20 * kDeg), 20},   // one to one below 30 degrees
        {0, 0, 2, 31.5f},                      // 45 degrees: 30 + 0.1 * 15
        {0, 0, -2, -31.5f},                    //
        {4, 0, 4 * std::tan(10 * kDeg), 10},   // a long lever arm
        {-3, 0, 2 * std::tan(25 * kDeg), 25},  // grabbed behind the pivot: arm 2
        {1, 0.5f, 0.5f, 0},                    // level with the grab point
    };
    for (const auto& t : tilts) {
        d->offset = t.offset;
        d->normalOffset = t.normalOffset;
        EXPECT_NEAR(d->TiltFor({0, t.pointerY}), t.expected, 1e-3) << t.offset << " " << t.pointerY;
    }

    // The strip grows only while the peeler moves forward, at full rate from 10 units/s.
    struct Growth {
        float v, rate;
    } growth[] = {{-5, 0}, {0, 0}, {2.5f, 0.25f}, {10, 1}, {25, 1}};
    for (const auto& g : growth) EXPECT_FLOAT_EQ(kc::Epluchures::GrowthRate(g.v), g.rate) << g.v;
}

struct OneCarrot : ::testing::Test {
    PeelWorld w{{"scenes/peel_one.json"}};
    CarotteState& c = w.carrot();
    float min() { return c.gameObject().getComponent<kc::LinearRangeLimits>()->min; }
    float max() { return c.gameObject().getComponent<kc::LinearRangeLimits>()->max; }
    void SetUp() override { ASSERT_TRUE(w.waitForPeeler(c)); }
    /// Holds the peeler by its handle and moves it by `step` a frame `count` times.
    void hold(float from, float step, int count) {
        w.mouse(PeelWorld::onLine(c, from), 1);
        for (int i = 1; i <= count; ++i) w.mouse(PeelWorld::onLine(c, from + step * i));
    }
};

TEST_F(OneCarrot, TheMaskFollowsThePeelerForwardAndNeverBack) {
    EXPECT_EQ(c.fsm.currentState, PeelState::FirstSide);
    EXPECT_FLOAT_EQ(PeelWorld::maskPos(c), min());
    auto& hint = w.engine.find("Hints")->getComponent<kc::TaskMessageSequence>()->tasks[0];
    EXPECT_EQ(hint.state, kc::TaskMessageSequence::TaskMessageItem::State::Started);

    float last = PeelWorld::maskPos(c);
    w.mouse(PeelWorld::onLine(c, min()), 1);
    for (float x = min(); x < 1.5f; x += 0.1f) {
        w.mouse(PeelWorld::onLine(c, x));
        EXPECT_GE(PeelWorld::maskPos(c), last);
        last = PeelWorld::maskPos(c);
    }
    EXPECT_NEAR(PeelWorld::maskPos(c), PeelWorld::peelerPos(c), 1e-4);
    EXPECT_EQ(hint.state, kc::TaskMessageSequence::TaskMessageItem::State::Finished);
    const float reached = PeelWorld::maskPos(c);
    for (float x = reached - 0.2f; x > min() - 1; x -= 0.2f) {
        w.mouse(PeelWorld::onLine(c, x, 1.0f + std::sin(x)));
        EXPECT_FLOAT_EQ(PeelWorld::maskPos(c), reached);
    }
    // Held back beyond the start, the peeler stops at it; the mask stays where it was.
    EXPECT_FLOAT_EQ(PeelWorld::peelerPos(c), min());
    EXPECT_TRUE(PeelWorld::drag(c).isGrabbed);
    EXPECT_EQ(c.fsm.currentState, PeelState::FirstSide);
}

TEST_F(OneCarrot, AThrowCountsAsPeelingAndABackwardOneStopsAtTheStart) {
    // Forward at 0.2 a frame (10 units/s), let go in the last move.
    hold(min(), 0.2f, 6);
    w.mouse(PeelWorld::onLine(c, PeelWorld::peelerPos(c)), 0);
    const float released = PeelWorld::peelerPos(c);
    kc::DragLinear& d = PeelWorld::drag(c);
    EXPECT_FALSE(d.isGrabbed);
    EXPECT_NEAR(d.velocity, 10, 0.05);
    w.frames(60);
    // It glides on about v / 10 (0.9 in 0.02 s steps), slowing down, and the mask follows.
    const float glide = PeelWorld::peelerPos(c) - released;
    EXPECT_GT(glide, 0.8f);
    EXPECT_LT(glide, 1.0f);
    EXPECT_NEAR(d.velocity, 0, 0.01);
    EXPECT_NEAR(PeelWorld::maskPos(c), PeelWorld::peelerPos(c), 1e-5);
    const float peeled = PeelWorld::maskPos(c);
    // The tilt springs back to level once let go.
    EXPECT_NEAR(d.springState.x, 0, 0.01);

    // Thrown backward fast, it stops at the start with no backward speed; nothing unpeels.
    const float at = PeelWorld::peelerPos(c);
    hold(at, -0.3f, 3);
    w.mouse(PeelWorld::onLine(c, at - 1.2f), 0);
    w.frames(40);
    EXPECT_FLOAT_EQ(PeelWorld::peelerPos(c), min());
    EXPECT_GE(d.velocity, 0);
    EXPECT_NEAR(PeelWorld::maskPos(c), peeled, 1e-5);
}

TEST_F(OneCarrot, TheSideEndsExactlyAtMaxWhileHeldAndThePeelerIsThrown) {
    hold(min(), 0.25f, 8);  // 12.5 units/s, still held
    kc::DragLinear& d = PeelWorld::drag(c);
    ASSERT_TRUE(d.isGrabbed);
    const float x = PeelWorld::peelerPos(c);
    // The mask at exactly max ends the side on the next frame, the finger still down.
    c.maskObj->transform().setPosition(PeelWorld::onLine(c, max(), 0));
    ASSERT_EQ(PeelWorld::maskPos(c), max());
    eng::Ref<eng::GameObject> thrown = c.peelerObj;
    w.mouse(PeelWorld::onLine(c, x + 0.25f));
    EXPECT_EQ(c.fsm.currentState, PeelState::ChangingSide);
    EXPECT_FALSE(c.peelerObj);
    ASSERT_TRUE(thrown);
    auto* body = thrown->getComponent<eng::Rigidbody2D>();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_NEAR(body->velocity().x, 12.5f, 0.05f);  // its last speed along the line
    EXPECT_NEAR(body->velocity().y, 0, 1e-4);
    EXPECT_FALSE(thrown->getComponent<kc::DragLinear>()->enabled());
    EXPECT_FALSE(thrown->getComponent<kc::CursorGrab>()->enabled());
    w.frame();
    EXPECT_LT(body->angularVelocity(), 0);  // level or tilted up: spun clockwise
    EXPECT_FLOAT_EQ(PeelWorld::maskPos(c), min());

    // The carrot turns; the second side gets a fresh peeler, and the thrown one goes.
    ASSERT_TRUE(w.until([&] { return c.fsm.currentState == PeelState::SecondSide; }));
    EXPECT_EQ(c.myAnimator->currentStateName(0), "idle_back");
    ASSERT_TRUE(c.peelerObj);
    EXPECT_NE(c.peelerObj.get(), thrown.get());
    w.frames(int(CarotteState::kThrownPeelerLife / PeelWorld::kFrame) + 2);
    EXPECT_FALSE(thrown);
    EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

TEST_F(OneCarrot, ASecondPeelerIsRefusedAndTheFirstKept) {
    eng::GameObject* first = c.peelerObj.get();
    try {
        c.CreatePeeler();
        FAIL() << "no error";
    } catch (const eng::Error& e) {
        EXPECT_STREQ(e.what(), "Peeler already exists");
    }
    EXPECT_EQ(c.peelerObj.get(), first);
    EXPECT_EQ(c.gameObject().getComponentsInChildren<kc::DragLinear>().size(), 1u);
}

TEST_F(OneCarrot, OneStripGrowsAtATimeOnlyWhileThePeelerMovesForward) {
    auto strips = [&] {
        std::vector<kc::Epluchures*> attached, released;
        for (auto* s : w.engine.findObjectsOfType<kc::Epluchures>())
            (s->isReleased ? released : attached).push_back(s);
        return std::make_pair(attached, released);
    };
    w.mouse(PeelWorld::onLine(c, min()), 1);
    w.frames(30);  // held still: the strip waits
    auto [attached, released] = strips();
    ASSERT_EQ(attached.size(), 1u);
    EXPECT_TRUE(released.empty());
    EXPECT_EQ(attached[0]->gameObject().parent(), c.peelerObj.get());

    size_t mostReleased = 0;
    for (int i = 1; i <= 36; ++i) {  // 5 units/s: half rate
        w.mouse(PeelWorld::onLine(c, min() + 0.1f * i));
        auto [a, r] = strips();
        // A strip comes off in the animation pass; the next is made on the next frame.
        EXPECT_LE(a.size(), 1u) << i;
        mostReleased = std::max(mostReleased, r.size());

        for (auto* s : r) {
            EXPECT_EQ(s->gameObject().parent(), nullptr);
            EXPECT_FALSE(s->gameObject().getComponent<eng::Rigidbody2D>()->isKinematic());
        }
    }
    EXPECT_GE(mostReleased, 2u);  // a 0.15 s curl at half rate: one off every 0.3 s
    w.frames(60);                 // held still again; the released ones live a second
    auto [a, r] = strips();
    EXPECT_EQ(a.size(), 1u);
    EXPECT_TRUE(r.empty());
}

TEST(PeelingStep, BothCarrotsPeeledOnBothSidesWinTheStep) {
    PeelWorld w({"scenes/step_carotte_peel.json", "scenes/timer.json"});
    eng::GameObject* carrots = w.engine.find("Carrots");
    ASSERT_TRUE(carrots);
    std::vector<PeelState> seen[2];
    auto record = [&] {
        for (int i = 0; i < 2; ++i) {
            auto* c = carrots->child(size_t(i))->getComponent<CarotteState>();
            if (seen[i].empty() || seen[i].back() != c->fsm.currentState)
                seen[i].push_back(c->fsm.currentState);
        }
    };
    auto peelSide = [&](CarotteState& c, PeelState side) {
        ASSERT_TRUE(w.until([&] {
            record();
            return c.fsm.currentState == side;
        }));
        const float min = c.gameObject().getComponent<kc::LinearRangeLimits>()->min;
        w.mouse(PeelWorld::onLine(c, min), 1);
        for (int i = 1; i < 40 && c.fsm.currentState == side; ++i) {
            w.mouse(PeelWorld::onLine(c, min + 0.15f * i));
            record();
        }
        w.mouse(PeelWorld::onLine(c, min + 6), 0);
        EXPECT_NE(c.fsm.currentState, side);
    };
    // The carrots stand off the scene's origin, so their line is a world round trip away:
    // a peeler that has not moved has peeled nothing, and the hint stays.
    auto& first = *carrots->child(0)->getComponent<CarotteState>();
    ASSERT_TRUE(w.until([&] {
        record();
        return bool(first.peelerObj);
    }));
    for (int i = 0; i < 30; ++i, record()) w.frame();
    auto& hint = w.engine.find("Step")->getComponent<kc::TaskMessageSequence>()->tasks[0];
    EXPECT_EQ(hint.state, kc::TaskMessageSequence::TaskMessageItem::State::Started);
    EXPECT_EQ(w.count("bubble.cleared"), 0u);
    for (int i = 0; i < 2; ++i) {
        auto& c = *carrots->child(size_t(i))->getComponent<CarotteState>();
        peelSide(c, PeelState::FirstSide);
        peelSide(c, PeelState::SecondSide);
        ASSERT_TRUE(w.until([&] {
            record();
            return c.gameObject().getComponent<kc::FinishState>()->isFinished;
        }));
        record();
    }
    const std::vector<PeelState> path = {PeelState::WaitingForEnter, PeelState::FirstSide,
                                         PeelState::ChangingSide,    PeelState::SecondSide,
                                         PeelState::Leaving,         PeelState::Left};
    for (auto& s : seen) {
        if (!s.empty() && s.front() == PeelState::Uninitialized) s.erase(s.begin());
        EXPECT_EQ(s, path);
    }
    w.frame();  // the sequence sees the last carrot's finish
    ASSERT_TRUE(kc::StepState::instance);
    EXPECT_TRUE(kc::StepState::instance->success);
    EXPECT_FALSE(carrots->child(0)->activeSelf());  // shown one after the other
    EXPECT_TRUE(w.until([&] {
        for (const auto& e : w.trace)
            if (e["event"] == "scene.requested" && e["scene"] == "timer") return true;
        return false;
    }));
    // The hint was said once as the step opened, and went with the first stroke.
    size_t hints = 0;
    for (const auto& e : w.trace)
        hints += e["event"] == "bubble.message" && e["clip"] == "voice/en/peel_the_carrot.ogg";
    EXPECT_EQ(hints, 1u);
    EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

TEST(PeelingStep, TheIdleHandStartsAtThePeelerAndOnlyWhileASideIsPeeled) {
    PeelWorld w({"scenes/step_carotte_peel.json"});
    auto& demo = *w.engine.find("Peel Demonstration")->getComponent<kc::IdleDemonstration>();
    auto& c = *w.engine.find("Carrots/Carrot 1")->getComponent<CarotteState>();
    EXPECT_FALSE(demo.enabled());  // the carrot is still rolling in
    ASSERT_TRUE(w.waitForPeeler(c));
    const float min = c.gameObject().getComponent<kc::LinearRangeLimits>()->min;
    w.mouse(PeelWorld::onLine(c, min), 1);
    for (int i = 1; i <= 5; ++i) w.mouse(PeelWorld::onLine(c, min + 0.1f * i));
    w.mouse(PeelWorld::onLine(c, min + 0.5f), 0);
    ASSERT_TRUE(w.until([&] { return demo.isShowing(); }, 320));
    EXPECT_NEAR(demo.path[0].x, PeelWorld::peelerPos(c), 1e-4);
    EXPECT_FLOAT_EQ(demo.path[1].x, c.gameObject().getComponent<kc::LinearRangeLimits>()->max);
    EXPECT_EQ(demo.target.get(), &c.gameObject());
    EXPECT_EQ(w.count("demo.shown"), 1u);

    // Peeled to the end: while the carrot turns the hand is gone and nothing is shown.
    w.mouse(PeelWorld::onLine(c, PeelWorld::peelerPos(c)), 1);
    for (int i = 1; i < 40 && c.fsm.currentState == PeelState::FirstSide; ++i)
        w.mouse(PeelWorld::onLine(c, min + 0.15f * i));
    w.mouse(PeelWorld::onLine(c, min + 6), 0);
    EXPECT_EQ(c.fsm.currentState, PeelState::ChangingSide);
    w.frame();
    EXPECT_FALSE(demo.enabled());
    EXPECT_FALSE(demo.hand->activeSelf());
}

}  // namespace
