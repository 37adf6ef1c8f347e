// The ending toys and the recipe list, on a scene of their own.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "game/characters/cross_manager.h"
#include "game/characters/ending_toys.h"
#include "game/flow/game_state.h"
#include "tests/game/characters/character_world.h"

namespace {

// Fixture on the ending toys scene. Its helpers take world coordinates and seconds, and turn them
// into pixels and whole frames.
struct Toys : test::CharacterWorld {
    Toys() : CharacterWorld("ending_toys.json") {}
    template <class T>
    T& toy(const char* name) {
        return *engine.find(name)->getComponent<T>();
    }
    void click(float x, float y) {
        mouse(px(x, y), 1);
        mouse(px(x, y), 0);
    }
    double seconds(double s) {
        // Adding 0.5 rounds to the nearest frame: a quotient of 57.6 runs 58 frames, not 57.
        frames(int(s / kFrame + 0.5));
        return s;
    }
};

}  // namespace

TEST(EndingToys, OneOfTheFirstThreeCustomersShowsWhateverTheDraw) {
    Toys w;
    std::set<std::string> chosen;
    // With five children the last two must stay hidden; with two, the draw must still land on a
    // child that exists.
    for (int children : {5, 2}) {
        for (uint32_t seed = 0; seed < 12; ++seed) {
            w.engine.random.setSeed(seed);
            eng::GameObject* group = w.engine.createObject("Group");
            for (int i = 0; i < children; ++i)
                w.engine.createObject("V" + std::to_string(i))->setParent(group);
            // Added after the children, so that they are there whenever the component looks for
            // them.
            group->addComponent<kc::ActivateCorrectMadame>();
            w.frame();
            int shown = 0, i = 0;
            for (auto& v : group->children()) {
                if (v->activeSelf()) chosen.insert(v->name());
                shown += v->activeSelf();
                EXPECT_TRUE(!v->activeSelf() || i < 3);
                ++i;
            }
            EXPECT_EQ(shown, 1);
            w.engine.destroy(group);
        }
    }
    // Gathered over all 24 groups. V2 can only come from the groups of five.
    EXPECT_EQ(chosen, (std::set<std::string>{"V0", "V1", "V2"}));
}

TEST(EndingToys, TwoQuickSipsGiveTwoSlurpsAndOneSighASecondAfterTheLast) {
    Toys w;
    w.click(-4, 2);
    w.click(-4, 2);
    EXPECT_EQ(w.countEvents("sound.play", "click"), 2u);
    // The two waits bracket the second: nothing at 0.9 s after the last sip, exactly one sigh at
    // 1.1 s, so the first sip adds none of its own.
    w.seconds(0.9);
    EXPECT_EQ(w.countEvents("sound.play", "fire_failed"), 0u);
    w.seconds(0.2);
    EXPECT_EQ(w.countEvents("sound.play", "fire_failed"), 1u);
}

TEST(EndingToys, TheGlassTakesPushesOnlyStandingAndFallsAtTheSecond) {
    Toys w;
    auto& glass = w.toy<kc::pousserVerre>("Glass");
    auto* anim = w.engine.find("Glass")->getComponent<eng::Animator>();
    w.click(0, 2);
    EXPECT_EQ(glass.currentImpact, 1);
    w.click(0, 2);  // still wobbling: not standing
    EXPECT_EQ(glass.currentImpact, 1);
    w.seconds(0.6);
    // The next click only proves something if the glass stands again, so the test stops here
    // otherwise.
    ASSERT_EQ(anim->currentStateName(), "posey");
    w.click(0, 2);
    EXPECT_EQ(glass.currentImpact, 2);
    EXPECT_TRUE(anim->getBool("dead"));
}

TEST(EndingToys, DraggingDownTheBagScrubsItsAnimationWithOneSoundPerDrag) {
    Toys w;
    auto& bag = w.toy<kc::SacANuScript>("Bag");
    EXPECT_FLOAT_EQ(bag.collidStart, 2);
    EXPECT_FLOAT_EQ(bag.maxDistance, 4);
    w.mouse(w.px(4, 1.9f), 1);
    // Moves of 0.2 units between the press above and the release below. From the start at 2, a
    // travel of 4 ends at y = -2, where the button is let go.
    for (float y = 1.9f; y >= -1.9f; y -= 0.2f) w.mouse(w.px(4, y));
    w.mouse(w.px(4, -2), 0);
    EXPECT_EQ(w.countEvents("sound.play", "click"), 1u);
    EXPECT_NEAR(bag.currentPercentage, 1 + 0.1f, 0.08f);  // the drag, then a frame's step
}

TEST(EndingToys, TheListCrossesTheStepsDoneAtOnceAndTheCurrentOneASecondLater) {
    // The count is held between 0 and one less than the number of entries.
    EXPECT_EQ(kc::CrossManager::CountFor(2, 4), 2);
    EXPECT_EQ(kc::CrossManager::CountFor(9, 4), 3);  // past the end: the last entry
    EXPECT_EQ(kc::CrossManager::CountFor(-1, 4), 0);
    // Without a current step the list draws its entry; the ones before it show crossed at once
    // and it is crossed out with the sound a second later.
    Toys w;
    auto entries = [&](const char* state) {
        int n = 0;
        for (auto& e : w.engine.find("List")->children())
            n += e->getComponent<eng::Animator>()->currentStateName() == state;
        return n;
    };
    // The current entry is drawn, so the number done is recorded here, not fixed, and must be the
    // same after the crossing out.
    const int done = entries("done");
    EXPECT_EQ(entries("crossing out"), 0);
    w.seconds(1.1);
    EXPECT_EQ(entries("done"), done);
    EXPECT_EQ(entries("crossing out"), 1);
    EXPECT_EQ(w.countEvents("sound.play", "ding"), 1u);
}
