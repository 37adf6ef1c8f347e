// The frying task on the game's own slice template: slices become ready one at a time, a
// ready one is taken with a sound that rises with the progress, a press on the unlock frame
// flips first, burnt slices are counted, and the result scene shows what was counted.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/game_state.h"
#include "game/flow/step_state.h"
#include "game/ui/task_message_sequence.h"
#include "tests/game/kitchen/banana/frying_world.h"
#include "tests/support/log_capture.h"

namespace {

using kc::BananaPiece;
using FryState = BananaPiece::State;

const char* const kSlices[] = {"A", "B", "C"};

BananaPiece* readySlice(test::FryingWorld& w) {
    for (const char* n : kSlices)
        if (w.slice(n).gameObject().activeSelf() && w.slice(n).state() == FryState::Cooked)
            return &w.slice(n);
    return nullptr;
}

eng::Color finalTint(const BananaPiece& p) {
    return p.myFinalTofu->getComponentInChildren<eng::SpriteRenderer>(true)->color;
}

// Each ready slice is tapped as soon as it glows: the k-th of n plays its take sound at the
// progress (k - 1) / n, because the counter counts before the slices move; the last one
// taken wins the step with nothing burnt, and the step goes on to the bananas' scene.
TEST(Frying, EachReadySliceTakenRisesInPitchAndTheLastWinsTheStep) {
    test::LogCapture log(eng::LogLevel::Error);
    test::FryingWorld w;
    auto* step = kc::StepState::instance.get();
    ASSERT_NE(step, nullptr);
    for (int taken = 0; taken < 3; ++taken) {
        ASSERT_TRUE(w.until([&] { return readySlice(w) != nullptr; })) << "slice " << taken + 1;
        BananaPiece& ready = *readySlice(w);
        EXPECT_TRUE(ready.indicatorAnim->getBool("indicate"));
        w.tap(ready);
        EXPECT_EQ(ready.state(), FryState::Done);
        EXPECT_FALSE(ready.gameObject().activeSelf());
        EXPECT_FALSE(ready.indicatorAnim->getBool("indicate"));
        EXPECT_TRUE(ready.myFinalTofu->activeSelf());
    }
    ASSERT_TRUE(w.until([&] {
        for (const auto& e : w.trace)
            if (e["event"] == "scene.requested" && e["scene"] == "resultat_banane") return true;
        return false;
    }));

    const auto takes = w.sounds("take");
    ASSERT_EQ(takes.size(), 3u);
    const auto& definition = *w.slice("A").takeSound;
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(takes[k]["pitch"].get<double>(), definition.MapPitch(k / 3.0f), 1e-4)
            << "slice " << k + 1;
    EXPECT_EQ(w.sounds("touch").size(), 3u);
    EXPECT_TRUE(step->success);
    EXPECT_EQ(w.counter().state(), kc::BananaPieceCounter::State::Done);
    EXPECT_FLOAT_EQ(w.counter().progress(), 1);
    EXPECT_EQ(kc::GameState::instance->grilledBananaCount, 0);
    EXPECT_FALSE(finalTint(w.slice("A")) == w.slice("A").bananaGrilledColor)
        << "the plated look keeps its golden colour";
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// Three fingers press every slice in the frame that unlocks the first: all three flip; the
// unlocked one stays unlocked and is ready as soon as its flip is over. Three flips in one
// frame take 1.5 s off the wait, which only brings the next unlock.
TEST(Frying, APressInTheUnlockFrameFlipsFirstThenTheSliceIsReady) {
    test::FryingWorld w;
    auto& counter = w.counter();
    ASSERT_TRUE(w.until([&] {
        return counter.state() == kc::BananaPieceCounter::State::Cooking && !counter.currentPiece;
    }));
    w.frame([&](eng::Input& in) {
        for (int i = 0; i < 3; ++i)
            in.touchEvent(i, eng::TouchPhase::Began,
                          w.px(w.slice(kSlices[i]).transform().position()));
    });
    BananaPiece* unlocked = counter.currentPiece.get();
    ASSERT_NE(unlocked, nullptr);
    for (const char* n : kSlices) EXPECT_EQ(w.slice(n).state(), FryState::Flipping) << n;
    EXPECT_TRUE(unlocked->unlockFinishCooking);
    EXPECT_EQ(unlocked->flipCount, 1);
    EXPECT_EQ(w.engine.findObjectOfType<kc::TaskMessageSequence>()->tasks[0].state,
              kc::TaskMessageSequence::TaskMessageItem::State::Finished);

    w.frame([](eng::Input& in) {
        for (int i = 0; i < 3; ++i) in.touchEvent(i, eng::TouchPhase::Ended, {0, 0});
    });
    EXPECT_EQ(counter.flipCount, 3);
    EXPECT_LE(counter.remainingTime, 1 - 1.5f);

    ASSERT_TRUE(w.until([&] { return unlocked->state() != FryState::Flipping; }, 100));
    EXPECT_EQ(unlocked->anim->currentStateName(0), "tofu_chill");
    w.frame();
    EXPECT_EQ(unlocked->state(), FryState::Cooked) << "ready after the flip, with no new press";
    EXPECT_TRUE(unlocked->indicatorAnim->getBool("indicate"));
}

// Taken at a burn of exactly 1 a slice counts as burnt and its plated look turns dark; at
// 0.99 it does not. Left alone, a ready slice burns 2 s + grillTime after it became ready,
// with its burn sound once.
TEST(Frying, ASliceTakenFullyBurntCountsAsBurnt) {
    const struct {
        float grilled;  // below 0: left to burn by itself
        bool burnt;
    } cases[] = {{1.0f, true}, {0.99f, false}, {-1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grilled);
        test::FryingWorld w;
        ASSERT_TRUE(w.until([&] { return readySlice(w) != nullptr; }));
        BananaPiece& ready = *readySlice(w);
        if (c.grilled >= 0) {
            ready.grilled = c.grilled;
        } else {
            float readyFor = 0;
            while (ready.grilled < 1 && readyFor < 5) {
                w.frame();
                readyFor += float(test::FryingWorld::kFrame);
            }
            EXPECT_NEAR(readyFor, BananaPiece::kBurnDelay + ready.grillTime, 0.05);
            w.frames(10);
            EXPECT_EQ(w.sounds("grill").size(), 1u);
        }
        w.tap(ready);
        ASSERT_EQ(ready.state(), FryState::Done);
        EXPECT_EQ(kc::GameState::instance->grilledBananaCount, c.burnt ? 1 : 0);
        EXPECT_EQ(finalTint(ready) == ready.bananaGrilledColor, c.burnt);
    }
}

// One burnt slice is enough for the burnt bananas; with none the good ones show.
TEST(FryingResult, ShowsTheBurntBananasForAnyBurntSlice) {
    for (int count : {0, 1, 4}) {
        SCOPED_TRACE(count);
        test::FryingWorld w("resultat_banane.json",
                            [&] { kc::GameState::instance->grilledBananaCount = count; });
        EXPECT_EQ(w.engine.find("Bananas/Good") != nullptr, count == 0);
        EXPECT_EQ(w.engine.find("Bananas/Burnt") != nullptr, count > 0);
    }
}

}  // namespace
