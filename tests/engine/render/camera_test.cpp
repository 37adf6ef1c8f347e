// Camera maths: conversions between screen, viewport and world, rays, viewport rectangles.
#include <gtest/gtest.h>

#include "engine/render/ortho_camera.h"

using namespace eng;

namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

OrthoCamera camAt(Vec3 p, float size) {
    OrthoCamera c;
    c.position = p;
    c.orthographicSize = size;
    return c;
}

}  // namespace

TEST(OrthoCamera, ScreenWorldAndViewportConversions) {
    const Vec2 screen{1280, 720};
    OrthoCamera c = camAt({2, 1, -10}, 5);
    // Each row: screen point -> world point (aspect 16:9: half width 8.888..).
    struct Case {
        Vec3 screen, world;
    } cases[] = {
        {{640, 360, 10}, {2, 1, 0}},
        {{0, 0, 10}, {2 - 80.0f / 9, -4, 0}},
        {{1280, 720, 10}, {2 + 80.0f / 9, 6, 0}},
        {{960, 540, 3}, {2 + 40.0f / 9, 3.5f, -7}},
    };
    for (const Case& k : cases) {
        expectNear(c.screenToWorld(k.screen, screen), k.world);
        expectNear(c.worldToScreen(k.world, screen), k.screen, 0.01f);
    }
    expectNear(c.screenToViewport({320, 180, 1}, screen), {0.25f, 0.25f, 1});
    expectNear(c.viewportToScreen({0.75f, 0.5f, 2}, screen), {960, 360, 2});
    expectNear(c.worldToViewport({2, 1, 5}, screen), {0.5f, 0.5f, 15});
}

TEST(OrthoCamera, ConversionsFollowTheViewportRectangle) {
    // A 1:1 window with the picture clamped to 1.25:1: bars of 10 % above and below.
    const Vec2 screen{1000, 1000};
    OrthoCamera c = camAt({0, 0, -10}, 5);
    c.viewport = {0, 0.1f, 1, 0.8f};
    EXPECT_EQ(c.pixelRect(screen), (PixelRect{0, 100, 1000, 800}));
    EXPECT_FLOAT_EQ(c.aspect(screen), 1.25f);
    // The viewport's bottom edge is 100 px up; its centre is the screen's centre.
    expectNear(c.screenToViewport({500, 100, 0}, screen), {0.5f, 0, 0});
    expectNear(c.screenToWorld({500, 500, 10}, screen), {0, 0, 0});
    expectNear(c.screenToWorld({1000, 900, 10}, screen), {6.25f, 5, 0});
    // Points in the bars lie outside 0..1 but still convert.
    EXPECT_LT(c.screenToViewport({500, 50, 0}, screen).y, 0);
}

TEST(OrthoCamera, PixelRectClipsAndRounds) {
    OrthoCamera c;
    c.viewport = {0.0286f, 0, 0.9428f, 1};  // a 21:9 phone with side bars
    EXPECT_EQ(c.pixelRect({2400, 1080}), (PixelRect{69, 0, 2262, 1080}));
    c.viewport = {-0.5f, 0.5f, 1, 1};  // partly off screen
    EXPECT_EQ(c.pixelRect({100, 100}), (PixelRect{0, 50, 50, 50}));
}

TEST(OrthoCamera, DegenerateScreensStayFinite) {
    // Minimised (0 x 0) and 1 x 1 windows: nothing divides by zero.
    OrthoCamera c = camAt({0, 0, -10}, 5);
    for (Vec2 s : {Vec2{0, 0}, Vec2{1, 1}, Vec2{1, 0}}) {
        EXPECT_TRUE(isFinite(c.screenToWorld({0, 0, 10}, s)));
        EXPECT_TRUE(isFinite(c.worldToScreen({3, 3, 0}, s)));
        EXPECT_GT(c.aspect(s), 0);
    }
}

TEST(OrthoCamera, RaysStartOnTheNearPlaneAndRunForward) {
    const Vec2 screen{800, 600};
    OrthoCamera c = camAt({1, 2, -10}, 3);
    Ray r = c.screenPointToRay({400, 300}, screen);
    expectNear(r.origin, {1, 2, -10 + c.nearClip});
    expectNear(r.direction, {0, 0, 1});
    // The ray meets the z = 0 plane at the world point under the pixel.
    Ray corner = c.screenPointToRay({800, 600}, screen);
    float d = -corner.origin.z / corner.direction.z;
    expectNear(corner.pointAt(d), {1 + 4, 2 + 3, 0});
    // A camera turned 90 degrees about z: screen right is world up.
    OrthoCamera t = camAt({0, 0, -10}, 3);
    t.rotation = Quat::turnDegrees(90);
    expectNear(t.screenToWorld({800, 300, 10}, screen), {0, 4, 0});
    expectNear(t.screenPointToRay({400, 300}, screen).direction, {0, 0, 1});
}

TEST(OrthoCamera, ViewProjectionMatchesTheConversions) {
    const Vec2 screen{1280, 720};
    OrthoCamera c = camAt({2, 1, -10}, 5);
    c.rotation = Quat::turnDegrees(30);
    Mat4 vp = c.viewProjection(screen);
    for (Vec3 w : {Vec3{2, 1, 0}, Vec3{5, -2, 0}, Vec3{-3, 4, 7}}) {
        Vec3 v = c.worldToViewport(w, screen);
        Vec3 clip = vp.transformPoint(w);
        EXPECT_NEAR(clip.x, v.x * 2 - 1, 1e-4f);
        EXPECT_NEAR(clip.y, v.y * 2 - 1, 1e-4f);
    }
    // Near maps to -1 and far to +1.
    EXPECT_NEAR(vp.transformPoint({2, 1, -10 + c.nearClip}).z, -1, 1e-4f);
    EXPECT_NEAR(vp.transformPoint({2, 1, -10 + c.farClip}).z, 1, 1e-3f);
}
