// The screen chain: DPI, small screens, the aspect viewport and its bar camera, canvas
// scales and the safe zone, on a bare main scene whose screen each test sets.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/ui_canvas.h"
#include "engine/render/ui_graphics.h"
#include "game/camera/aspect_ratio.h"
#include "game/camera/canvas_scaling.h"
#include "game/camera/screen_managers.h"
#include "game/camera/small_screen.h"
#include "tests/game/camera/screen_world.h"

namespace {
using test::ScreenWorld;
}  // namespace

TEST(AspectRatioChain, ViewportsAndTheBarCameraFollowTheScreensShape) {
    struct Case {
        int w, h;
        eng::Rect rect;
        bool bars;
    };
    const Case cases[] = {
        {1280, 720, {0, 0, 1, 1}, false},             // 16:9 inside the range
        {960, 720, {0, 0, 1, 1}, false},              // 4:3 (1.333) keeps it all
        {720, 720, {0, 0.1f, 1, 0.8f}, true},         // 1:1: 10 % above and below
        {1680, 720, {0.0286f, 0, 0.9429f, 1}, true},  // 21:9 (2.333): side bars
        {1600, 1280, {0, 0, 1, 1}, false},            // exactly 1.25
        {1584, 720, {0, 0, 1, 1}, false},             // exactly 2.2
    };
    for (const Case& c : cases) {
        ScreenWorld w(c.w, c.h, 96);
        eng::Camera* main = w.camera(false, "MainCamera");
        eng::Camera* bar = w.camera(true);
        w.frames();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(main->rect.x, c.rect.x, 1e-3f);
        EXPECT_NEAR(main->rect.y, c.rect.y, 1e-3f);
        EXPECT_NEAR(main->rect.w, c.rect.w, 1e-3f);
        EXPECT_NEAR(main->rect.h, c.rect.h, 1e-3f);
        EXPECT_EQ(bar->enabled(), c.bars);
        // A window resized to 16:9 loses its bars at once.
        w.e->screen.resize(1280, 720);
        w.frames();
        EXPECT_EQ(main->rect, (eng::Rect{0, 0, 1, 1}));
        EXPECT_FALSE(bar->enabled());
    }
}

TEST(AspectRatioChain, TheBarCameraDrawsWhenNoOtherCameraDoesAndSmallScreensUseTheirClamp) {
    {
        ScreenWorld w(1280, 720, 96);
        eng::Camera* bar = w.camera(true);
        w.frames(2);
        EXPECT_TRUE(bar->enabled());  // no bars, but the only camera
    }

    // 1080 pixels at 400 DPI: a small screen, where this clamp allows at most 1.5.
    ScreenWorld s(1920, 1080, 400);
    eng::Camera* main = s.camera(false, "MainCamera");
    auto settings = std::make_shared<kc::AspectRatioClampSettings>();
    settings->smallScreenClamp = {1.25f, 1.5f};
    main->gameObject().getComponent<kc::ClampAspectRatio>()->clampSettings = settings;
    s.frames();
    EXPECT_NEAR(main->rect.w, 1.5f / (1920.0f / 1080), 1e-4f);
}

TEST(ScreenManagers, DpiFromThePlatformAndSmallScreensByInches) {
    struct Case {
        float platformDpi;
        int height;
        float dpi;
        bool small;
    };
    const Case cases[] = {
        {0, 720, 92, false},      // no DPI reported: 92, 7.8 inches
        {-5, 200, 92, true},      // nonsense counts as none; 2.2 inches
        {400, 1080, 400, true},   // 2.7 inches
        {300, 1080, 300, false},  // 3.6 inches
    };
    for (const Case& c : cases) {
        ScreenWorld w(1920, c.height, c.platformDpi);
        w.frames();
        EXPECT_FLOAT_EQ(w.dpi().dpi, c.dpi) << c.platformDpi;
        EXPECT_EQ(kc::ScreenManager::Instance->isSmallScreen, c.small) << c.platformDpi;
        EXPECT_EQ(kc::isSmallScreen(), c.small);
    }
    // On a device the DPI is read once; the editor mode reads it every frame and may
    // override it.
    {
        ScreenWorld device(1920, 1080, 300);
        device.frames();
        device.e->screen.dpi = 500;
        device.frames();
        EXPECT_FLOAT_EQ(device.dpi().dpi, 300);
    }
    ScreenWorld editor(1920, 1080, 300, true);
    editor.frames();
    editor.e->screen.dpi = 500;
    editor.frames();
    EXPECT_FLOAT_EQ(editor.dpi().dpi, 500);
    editor.dpi().overrideDpiEnabled = true;
    editor.frames();
    EXPECT_FLOAT_EQ(editor.dpi().dpi, 109);
}

TEST(SmallScreen, OffsetZoomAndScaleApplyOnlyOnSmallScreens) {
    for (bool small : {false, true}) {
        ScreenWorld w(1920, 1080, small ? 400 : 300);
        eng::GameObject* o = w.e->createObject("Thing");
        o->transform().setLocalPosition({1, 2, 3});
        o->addComponent<kc::SmallScreenOffset>()->offset = {0.5f, -1};
        o->addComponent<kc::ScaleOnSmallScreen>()->scale = 1.5f;
        eng::Camera* cam = w.camera(false, "MainCamera");
        cam->orthographicSize = 4;
        cam->gameObject().addComponent<kc::SmallScreenZoom>();
        w.frames(2);  // the base values stay those of the first frame
        const float s = small ? 1.5f : 1;
        EXPECT_EQ(o->transform().localPosition(),
                  small ? eng::Vec3(1.5f, 1, 3) : eng::Vec3(1, 2, 3));
        EXPECT_EQ(o->transform().localScale(), eng::Vec3(s, s, s));
        EXPECT_FLOAT_EQ(cam->orthographicSize, small ? 3 : 4);
    }
}

TEST(CanvasScaling, DensityScaleStaysBetween1200And1536UnitsHigh) {
    struct Case {
        float dpi, height, scale;
    };
    const Case cases[] = {
        {263, 1200, 1},      {263, 1536, 1},
        {263, 1400, 1},      {263, 2160, 1.40625f},  // capped at 1536 units high
        {526, 1080, 0.9f},                           // dense and short: at least 1200 units high
        {96, 720, 0.46875f},                         // a desktop window: 1536 units high
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(kc::densityCanvasScale(c.dpi, c.height), c.scale)
            << c.dpi << " " << c.height;

    // On a root canvas only, written over the scene's value; a nested canvas keeps its own.
    ScreenWorld w(3840, 2160, 263);
    eng::GameObject* root = w.e->createObject("Canvas");
    auto* canvas = root->addComponent<eng::ui::Canvas>();
    canvas->scaleFactor = 0.5f;
    root->addComponent<kc::UICanvasScaleOutputMultiplierFromScreenSize>();
    eng::GameObject* inner = w.e->createObject("Inner", root);
    auto* nested = inner->addComponent<eng::ui::Canvas>();
    inner->addComponent<kc::UICanvasScaleOutputMultiplierFromScreenSize>();
    w.frames();
    EXPECT_FLOAT_EQ(canvas->scaleFactor, 1.40625f);
    EXPECT_FLOAT_EQ(nested->scaleFactor, 1);
}

TEST(CanvasScaling, ScaleByCameraZoomFollowsTheMainCameraAndResetsWhenDisabled) {
    ScreenWorld w(2048, 1536, 96);
    w.camera(false, "MainCamera")->orthographicSize = 7.66f / 2;
    eng::GameObject* root = w.e->createObject("Canvas");
    auto* canvas = root->addComponent<eng::ui::Canvas>();
    auto* zoom = root->addComponent<kc::ScaleByCameraZoom>();
    w.frames();
    EXPECT_FLOAT_EQ(canvas->scaleFactor, 2);
    zoom->setEnabled(false);
    EXPECT_FLOAT_EQ(canvas->scaleFactor, 1);
}

TEST(UISafeZone, HoldsTheRectangleInsideTheSafeAreaAndTheMargins) {
    struct Case {
        float scale;
        eng::Rect safe;
        eng::Vec2 offsetMin, offsetMax;
    };
    const Case cases[] = {
        {1, {0, 0, 2400, 1080}, {60, 60}, {-60, -60}},      // no notch: the margins
        {1, {150, 0, 2250, 1080}, {150, 60}, {-60, -60}},   // a notch on the left
        {2, {100, 0, 2300, 1080}, {60, 60}, {-60, -60}},    // a notch within 60 units (120 px)
        {2, {300, 0, 1800, 1080}, {150, 60}, {-150, -60}},  // notches on both sides, in units
        {2, {0, 200, 2400, 880}, {60, 100}, {-60, -60}},    // the home gesture at the bottom
    };
    for (const Case& c : cases) {
        ScreenWorld w(2400, 1080, 400);
        w.e->screen.safeArea = c.safe;
        eng::GameObject* root = w.e->createObject("Canvas");
        root->addComponent<eng::ui::Canvas>()->scaleFactor = c.scale;
        eng::GameObject* zone = w.e->createObject("SafeZone", root);
        auto* rt = zone->addComponent<eng::ui::RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        zone->addComponent<kc::UISafeZone>();
        w.frames();
        EXPECT_EQ(rt->offsetMin(), c.offsetMin) << c.safe.x << " " << c.scale;
        EXPECT_EQ(rt->offsetMax(), c.offsetMax) << c.safe.x << " " << c.scale;
    }
}

TEST(ScreenSettings, AlphaThresholdReachesTheImage) {
    ScreenWorld w(1280, 720, 96);
    eng::GameObject* img = w.e->createObject("Image");
    img->addComponent<eng::ui::RectTransform>();
    auto* image = img->addComponent<eng::ui::Image>();
    img->addComponent<kc::UISetAlphaTestMinimum>();
    w.frames();
    EXPECT_FLOAT_EQ(image->alphaHitTestMinimumThreshold, 0.5f);
}
