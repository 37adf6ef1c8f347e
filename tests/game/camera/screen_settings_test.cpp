// Components that follow the camera or ask the platform: the collider height, the frame rate.
// (Physics and interface headers do not go together in one file.)
#include <gtest/gtest.h>

#include "engine/physics/colliders2d.h"
#include "game/camera/screen_settings.h"
#include "tests/game/camera/screen_world.h"

TEST(ScreenSettings, ColliderHeightFollowsTheCameraAndTheFrameRateIsSixty) {
    test::ScreenWorld w(1280, 720, 96);
    w.camera(false, "MainCamera")->orthographicSize = 4.5f;
    eng::GameObject* wall = w.e->createObject("Wall");
    auto* box = wall->addComponent<eng::BoxCollider2D>();
    box->setSize({0.5f, 1});
    wall->addComponent<kc::ColliderHeightFromCameraHeight>();
    w.e->screen.targetFrameRate = 30;
    w.e->createObject("Rate")->addComponent<kc::TargetFramerate>();
    w.frames();
    EXPECT_EQ(box->size(), eng::Vec2(0.5f, 9));
    EXPECT_EQ(w.e->screen.targetFrameRate, 60);
}
