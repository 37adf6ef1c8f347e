// Doorbell rings: their pace and placement, and a tap counted half a second of game time later.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/render/ui_canvas.h"
#include "input/input_handle.h"
#include "tests/game/flow/step_world.h"
#include "tests/support/log_capture.h"

namespace {

// A spawner over a 400 x 200 rectangle with the game's own ring template.
struct Bells : test::StepWorld {
    Bells() {
        write("bells.json", R"({ "objects": [
            { "name": "Bells", "active": false, "components": [
                { "type": "RectTransform", "sizeDelta": [400, 200] },
                { "type": "DringSpawner", "dringTemplate": "templates/doorbell_ring.json" } ] },
            { "name": "Pointer", "components": [ { "type": "InputHandle" } ] } ] })");
        e.scenes.loadSceneNow("bells.json");
    }
    kc::InputHandle& pointer() { return *object("Pointer")->getComponent<kc::InputHandle>(); }
    kc::DringScript& ring(size_t i) {
        return *spawner().objects[i]->getComponent<kc::DringScript>();
    }
    bool clickDown(size_t i) {
        return spawner().objects[i]->getComponent<eng::Animator>()->getBool("clickDown");
    }
};

}  // namespace

TEST(DoorbellRings, OnePerSecondFromTheFirstActiveFrameTiltedInsideTheRectangle) {
    Bells w;
    w.frames(10);
    EXPECT_TRUE(w.spawner().objects.empty());  // nothing while inactive
    w.object("Bells")->setActive(true);
    w.frames(1);
    ASSERT_EQ(w.spawner().objects.size(), 1u);
    w.frames(15 * 64 - 1);
    EXPECT_EQ(w.spawner().objects.size(), 15u);
    w.frames(1);  // 15 s after the first: the 16th
    EXPECT_EQ(w.spawner().objects.size(), 16u);
    for (auto& ring : w.spawner().objects) {
        ASSERT_TRUE(ring);
        EXPECT_EQ(ring->parent(), w.object("Bells"));
        const float tilt = ring->transform().turnDegrees();
        EXPECT_GE(tilt, -30.01f);
        EXPECT_LE(tilt, 29.01f);
        EXPECT_NEAR(tilt, std::round(tilt), 0.01f);  // whole degrees
        const eng::Vec2 at = ring->getComponent<eng::ui::RectTransform>()->anchoredPosition;
        EXPECT_LE(std::abs(at.x), 200.0f);
        EXPECT_LE(std::abs(at.y), 100.0f);
    }
}

TEST(DoorbellRings, ATapCountsHalfASecondOfGameTimeLaterAndNotWhilePaused) {
    Bells w;
    w.gs().StartGame();
    w.object("Bells")->setActive(true);
    w.frames(64 * 2 + 1);
    auto& spawner = w.spawner();

    // Pressed on ring 0, slid off it and released over ring 1: ring 1 counts.
    w.ring(0).OnPointerDown(w.pointer());
    EXPECT_TRUE(w.clickDown(0));
    w.ring(0).OnPointerOut(w.pointer());
    EXPECT_FALSE(w.clickDown(0));
    w.ring(1).OnPointerUp(w.pointer());
    EXPECT_FALSE(w.clickDown(1));

    w.frames(16);  // a quarter of a second
    w.gs().isPaused = true;
    w.frames(64 * 3);  // paused: the wait stands still
    EXPECT_FALSE(spawner.clicked);
    w.gs().isPaused = false;
    w.frames(14);
    EXPECT_FALSE(spawner.clicked);
    w.frames(4);
    EXPECT_TRUE(spawner.clicked);
}

TEST(DoorbellRings, ATappedRingEndsALostStepAtTheDoor) {
    test::StepWorld w(1);
    w.gs().StartGame();
    w.open("step_carotte_peel");
    while (w.spawner().objects.size() < 3) w.frames(1);
    w.spawner().objects[2]->getComponent<kc::DringScript>()->OnPointerUp(
        *w.e.createObject("Pointer")->addComponent<kc::InputHandle>());
    w.frames(30);
    EXPECT_FALSE(w.spawner().clicked);
    EXPECT_EQ(w.runToNextScene(8), "end_door");  // a few frames after the half second
}

TEST(DoorbellRings, AMissingTemplateIsLoggedOnceNotCrashed) {
    test::LogCapture log(eng::LogLevel::Error);
    Bells w;
    w.spawner().dringTemplate = nullptr;
    w.object("Bells")->setActive(true);
    w.frames(64 * 3);
    EXPECT_TRUE(w.spawner().objects.empty());
    EXPECT_EQ(log.count("\"dringTemplate\" must name the ring template"), 1u);
}
