// Toys that answer a touch, each on the test scene's own objects.
#include <gtest/gtest.h>

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/flow/game_scene_manager.h"
#include "game/flow/step_state.h"
#include "game/ui/touch_reactions.h"
#include "tests/game/characters/character_world.h"

namespace {

// Fixture on the touch toys scene. Its tap runs one more frame after the release, so a reaction
// has a frame to show before it is checked.
struct TouchToys : test::CharacterWorld {
    TouchToys() : CharacterWorld("touch_toys.json") {}
    void tap(float x, float y) {
        touch(0, eng::TouchPhase::Began, px(x, y));
        touch(0, eng::TouchPhase::Ended, px(x, y));
        frame();
    }
    eng::GameObject& at(const char* name) { return *engine.find(name); }
};

}  // namespace

TEST(TouchReactions, ADecorationThatMayNotTickleTicklesOnceAfterItsFirstWait) {
    TouchToys w;
    auto* anim = w.at("Pot").getComponent<eng::Animator>();
    int tickles = 0;
    bool was = false;
    double firstAt = -1;
    for (double t = 0; t < 30; t += test::CharacterWorld::kFrame) {
        w.frame();
        const bool now = anim->currentStateName() == "tickled";
        // Counts entries into the state, not frames spent in it: `tickles` rises only when the
        // frame before was not tickled, and `firstAt` is set on the first entry alone.
        if (now && !was && ++tickles == 1) firstAt = t;
        was = now;
    }
    EXPECT_EQ(tickles, 1);
    EXPECT_NEAR(firstAt, 2, 0.05);
}

TEST(TouchReactions, TheSecondTapPlaysTheSecondReactionAndEndsTheToysTouches) {
    TouchToys w;
    auto* anim = w.at("Spoon").getComponent<eng::Animator>();
    w.tap(0, 2);
    EXPECT_EQ(anim->currentStateName(), "Spoon");
    w.tap(0, 2);
    EXPECT_EQ(anim->currentStateName(), "Spoon2");
    EXPECT_FALSE(w.at("Spoon").getComponent<eng::Collider2D>()->enabled());
}

TEST(TouchReactions, AKickGoesRightAndLeftAboutEquallyOften) {
    TouchToys w;
    int right = 0, left = 0;
    auto* body = w.at("Box").getComponent<eng::Rigidbody2D>();
    for (int i = 0; i < 200; ++i) {
        // Cleared before each kick, so the sign read below is that of this kick alone. No frame
        // runs in between: the velocity must change within the call.
        body->setVelocity({0, 0});
        w.at("Box").getComponent<kc::AddForceOnClick>()->OnPointerDown(
            *w.engine.createObject("Handle")->addComponent<kc::InputHandle>());
        (body->velocity().x > 0 ? right : left) += 1;
    }
    // At even odds 200 kicks give about 100 each way with a deviation of about 7, so 70 lies some
    // four deviations off and chance alone hardly ever fails this.
    EXPECT_GT(right, 70);
    EXPECT_GT(left, 70);
}

TEST(TouchReactions, ThePlateIsEatenOneTapAtATimeAndStaysFinished) {
    TouchToys w;
    auto& plate = w.at("Plate");
    auto* eat = plate.getComponent<kc::Touchgonextsprite>();
    EXPECT_FALSE(plate.getComponent<kc::StartState>()->hasStarted);
    for (int i = 0; i < 5; ++i) w.tap(0, -2);
    EXPECT_EQ(eat->step, 5);
    EXPECT_TRUE(plate.getComponent<kc::StartState>()->hasStarted);
    EXPECT_TRUE(plate.getComponent<kc::FinishState>()->isFinished);
}

TEST(TouchReactions, TheIdleTimerCountsFingersAsInputAndThenGoesBackToTheFirstScene) {
    TouchToys w;
    kc::GameSceneManager::instance->LoadScene("step_first");  // away from the first scene
    w.frames(2);
    // Taken after the scene change above, so that its own request is not counted.
    const size_t before = w.countEvents("scene.requested");
    auto* idle = w.engine.createObject("Idle")->addComponent<kc::idleScript>();
    idle->thresholdWhenStartIdleScene = 2;
    // The tap falls between two waits of 1.5 s. Together they pass the threshold of 2 s, so a
    // timer that ignored the finger would fire before the next check; the last second brings the
    // quiet since the tap to 2.5 s.
    w.frames(int(1.5 / test::CharacterWorld::kFrame));
    w.tap(4, -3);  // a finger on nothing: still input
    w.frames(int(1.5 / test::CharacterWorld::kFrame));
    EXPECT_EQ(w.countEvents("scene.requested"), before);
    w.frames(int(1.0 / test::CharacterWorld::kFrame));
    EXPECT_GT(w.countEvents("scene.requested"), before);
    // Reads the very last event, so the request must be the newest entry in the trace.
    EXPECT_EQ(w.trace.back().value("scene", std::string()), "touch_toys");
}
