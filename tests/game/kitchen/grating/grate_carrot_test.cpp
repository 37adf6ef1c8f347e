// Grating: the carrot held on the grater, its strokes, the grater's give, and the carrot's
// life from sliding in to the finish, on small fixture scenes driven by the mouse.
#include "game/kitchen/grating/grate_carrot.h"

#include <gtest/gtest.h>

#include "engine/physics/colliders2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "game/flow/step_state.h"
#include "game/kitchen/grating/carotte_grab.h"
#include "game/kitchen/grating/grater.h"
#include "game/kitchen/grating/grater_carotte_state.h"
#include "game/ui/task_message_sequence.h"
#include "tests/game/kitchen/grating/task_world.h"

namespace {

using kc::GrateCarrot;
using Touch = GrateCarrot::TouchState;

struct OnGrater : ::testing::Test {
    test::TaskWorld world{"grating", "on_grater.json"};
    GrateCarrot& carrot() { return *world.engine.find("Carrot")->getComponent<GrateCarrot>(); }
    eng::Rigidbody2D& body() {
        return *world.engine.find("Carrot")->getComponent<eng::Rigidbody2D>();
    }
    kc::Grater& grater() { return *world.engine.find("Grater")->getComponent<kc::Grater>(); }
    eng::Vec3 frontEnd() {
        return carrot().transform().transformPoint(carrot().GetEndPointLocal());
    }
    kc::TaskMessageSequence::TaskMessageItem::State hint() {
        return world.engine.find("Hints")->getComponent<kc::TaskMessageSequence>()->tasks[0].state;
    }

    // The pointer, in world units; it starts on the carrot's middle.
    float x = -0.2f, y = 0;
    /// The input manager takes a new pointer up one frame after it goes down.
    void press() {
        world.mouse(test::TaskWorld::px(x, y), 1);
        world.mouse(test::TaskWorld::px(x, y));
    }
    /// Moves the held pointer by (dx, dy) per frame, `n` frames.
    void stroke(float dx, float dy, int n) {
        for (int i = 0; i < n; ++i) {
            x += dx;
            y += dy;
            world.mouse(test::TaskWorld::px(x, y));
        }
    }
    void release() { world.mouse(test::TaskWorld::px(x, y), 0); }
};

TEST(GrateCarrotGeometry, TheFrontEndMovesBackAsTheCarrotIsGrated) {
    struct Case {
        float fill, expected;
    } cases[] = {{1, 5}, {0.5f, 0.5f}, {0, -4}, {-1, -4}, {2, 5}};
    GrateCarrot c;
    for (const auto& k : cases) {
        c.fill = k.fill;
        EXPECT_NEAR(c.GetEndPointLocal().x, k.expected, 1e-5) << "fill " << k.fill;
    }
}

TEST_F(OnGrater, ACarrotThatIsNotHeldNeverStartsTouching) {
    world.frames(5);  // its front end lies in the band the whole time
    EXPECT_EQ(carrot().touchState(), Touch::NotTouching);
    EXPECT_FLOAT_EQ(carrot().fill, 1);
}

TEST_F(OnGrater, OnlyStrokesTowardMinGrate) {
    press();
    EXPECT_EQ(carrot().touchState(), Touch::Touching);
    // The carrot grows shorter as it is grated: the player keeps pushing it into the grater.
    stroke(0.1f, 0.05f, 10);  // up, toward max, at 2.5 units per second
    EXPECT_FLOAT_EQ(carrot().fill, 1);
    EXPECT_NE(hint(), kc::TaskMessageSequence::TaskMessageItem::State::Finished);
    EXPECT_GT(carrot().velocityAlongSurface, 0);

    // Down at 2.5 units per second: half the full rate, 0.05 of fill a frame. The first
    // frame still measures the upward stroke.
    stroke(0.1f, -0.05f, 11);
    EXPECT_NEAR(carrot().fill, 1 - 10 * 0.05f, 1e-3);
    EXPECT_EQ(hint(), kc::TaskMessageSequence::TaskMessageItem::State::Finished);

    // Faster than the full stroke speed counts as full speed: 0.1 a frame; never below 0.
    stroke(0.1f, 0.1f, 1);
    stroke(0.1f, -0.2f, 20);
    EXPECT_FLOAT_EQ(carrot().fill, 0);
}

TEST_F(OnGrater, TheHeldFrontEndStaysOnTheGraterSurface) {
    press();
    stroke(0.3f, 0, 8);  // pushed through the grater: held on the band's far edge
    EXPECT_NEAR(frontEnd().x, 2.5f, 1e-3);
    stroke(0, 0, 20);  // held still there: nothing is grated (but rounding)
    EXPECT_NEAR(carrot().fill, 1, 1e-5);
    stroke(0, 0.5f, 10);  // beyond max: held at that end
    EXPECT_NEAR(frontEnd().y, 2, 1e-3);
    EXPECT_EQ(carrot().touchState(), Touch::Touching);
    stroke(-0.4f, 0, 8);  // pulled back out past the band's open edge: off the grater
    EXPECT_EQ(carrot().touchState(), Touch::NotTouching);
    EXPECT_FLOAT_EQ(carrot().velocityAlongSurface, 0);
    EXPECT_FLOAT_EQ(carrot().smoothVelocityAlongSurface, 0);
}

TEST_F(OnGrater, LetGoOnTheGraterItBouncesOffTheSurface) {
    press();
    stroke(0, -0.1f, 2);  // 5 units per second toward min
    release();
    EXPECT_EQ(carrot().touchState(), Touch::NotTouching);
    // A fifth of the along speed, and at least 2 units per second away from the surface (the
    // grater's +y is the world's -x).
    EXPECT_NEAR(body().velocity().x, -2, 1e-3);
    EXPECT_NEAR(body().velocity().y, -1, 1e-3);
    EXPECT_FALSE(body().isKinematic());
}

TEST_F(OnGrater, TheGraterPictureGivesALittleAndSpringsBack) {
    auto& g = grater();
    g.overlap = 0.5f;
    world.frame();
    EXPECT_FLOAT_EQ(g.offset, 0.1f);
    EXPECT_FLOAT_EQ(g.spriteObj->transform().localPosition().x, 0.1f);
    g.overlap = 0;
    world.frames(1);
    EXPECT_NEAR(g.offset, 0.1f - 3 * 0.02f, 1e-5);
    world.frames(2);
    EXPECT_FLOAT_EQ(g.offset, 0);
}

TEST_F(OnGrater, TheLooksFollowWhatIsLeftOfTheCarrot) {
    auto& obj = carrot().gameObject();
    auto* bits = world.engine.find("Carrot/Bits")->getComponent<eng::ParticleSystem>();
    carrot().fill = 0.5f;
    world.frame();
    // The capsule shrinks toward the back end: 4 long and 1 thick, half grated.
    auto* capsule = obj.getComponent<eng::CapsuleCollider2D>();
    EXPECT_NEAR(capsule->size().x, 1 + 3 * 0.5f, 1e-5);
    EXPECT_NEAR(capsule->offset().x, -3 * 0.5f * 0.5f, 1e-5);
    EXPECT_NEAR(world.engine.find("Carrot/End")->transform().localPosition().x, 4 * 0.05f, 1e-5);
    // Grated bits in proportion to the fill removed, sprayed from the grater's x.
    EXPECT_EQ(bits->particleCount(), 10);
    EXPECT_NEAR(bits->transform().position().x, 2, 1e-5);
    EXPECT_NEAR(bits->transform().position().y, 0.3f, 1e-5);
    carrot().fill = 0;
    world.frame();
    EXPECT_NEAR(capsule->size().x, 1, 1e-5);  // a circle at the back end
    EXPECT_NEAR(capsule->offset().x, -1.5f, 1e-5);
    EXPECT_EQ(bits->particleCount(), 20);
}

struct Entering : ::testing::Test {
    test::TaskWorld world{"grating", "entering.json"};
    eng::GameObject& carrotObj = *world.engine.find("Carrot");
    eng::GameObject& obj() { return carrotObj; }
    kc::GraterCarotteState& life() { return *obj().getComponent<kc::GraterCarotteState>(); }
    void untilPlaying() {
        for (int i = 0; i < 60 && life().state() != kc::GraterCarotteState::State::Playing; ++i)
            world.frame();
        ASSERT_EQ(life().state(), kc::GraterCarotteState::State::Playing);
    }
};

TEST_F(Entering, ItSlidesInFromOffScreenAndDropsOnceWhollyInView) {
    // 16 units wide at 16:9: just off the left edge is -8 - 2 - 1.
    EXPECT_EQ(life().state(), kc::GraterCarotteState::State::Entering);
    untilPlaying();
    auto* body = obj().getComponent<eng::Rigidbody2D>();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_GE(obj().transform().position().x - 2.2f, -8);

    // Enabled again, it starts over from off screen.
    obj().setActive(false);
    obj().setActive(true);
    EXPECT_EQ(life().state(), kc::GraterCarotteState::State::Entering);
    EXPECT_NEAR(obj().transform().position().x, -11, 1e-3);
    EXPECT_FLOAT_EQ(obj().transform().position().y, 1);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_NEAR(body->velocity().x, 30, 1e-3);
}

TEST_F(Entering, TheTaskFinishesHalfASecondAfterTheLastOfTheCarrotIsGrated) {
    untilPlaying();
    obj().getComponent<GrateCarrot>()->fill = 0;
    world.frame();
    ASSERT_EQ(life().state(), kc::GraterCarotteState::State::WaitingForFinish);
    auto* done = obj().getComponent<kc::FinishState>();
    world.frames(24);  // 0.48 s
    EXPECT_FALSE(done->isFinished);
    EXPECT_EQ(world.soundRequests("ding"), 0u);
    world.frames(3);
    EXPECT_TRUE(done->isFinished);
    EXPECT_EQ(life().state(), kc::GraterCarotteState::State::Finished);
    EXPECT_EQ(world.soundRequests("ding"), 1u);
}

}  // namespace
