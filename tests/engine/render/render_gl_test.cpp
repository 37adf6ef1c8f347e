// Drawing for real, offscreen: masks in both modes, the cut mark, redraw only on change,
// and golden pictures of the demo scene taken the way --screenshot takes them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/sdl/desktop.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

using namespace eng;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb pixel(const Bitmap& img, int x, int yFromBottom) {
    const uint8_t* p = img.at(x, img.height - 1 - yFromBottom);
    return {p[0], p[1], p[2]};
}

bool near(Rgb a, Rgb b, int tol = 12) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

Bitmap solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    Bitmap img(w, h);
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
        img.pixels[i] = r, img.pixels[i + 1] = g, img.pixels[i + 2] = b, img.pixels[i + 3] = 255;
    }
    return img;
}

Bitmap disc(int size) {
    Bitmap img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
            uint8_t* p = img.at(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = dx * dx + dy * dy < size * size / 4.0f ? 255 : 0;
        }
    return img;
}

// A GL context, a renderer and a render system with the art loaded, in a fresh engine.
struct GlFixture : test::RenderFixture {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlRenderer> gl;
    GlFixture() : test::RenderFixture(200, 100, false) {
        std::string error;
        WindowOptions o;
        o.width = 200, o.height = 100, o.offscreen = true;
        window = SdlWindow::open(o, error);
        if (!window) return;
        gl = GlRenderer::create(error);
        render.attachRenderer(gl.get());
        render.addSprite("red", solid(8, 8, 230, 40, 40), {0.5f, 0.5f}, 8);
        render.addSprite("blue", solid(8, 8, 40, 40, 230), {0.5f, 0.5f}, 8);
        render.addSprite("disc", disc(64), {0.5f, 0.5f}, 64);
        GameObject* cam = make("Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        auto* c = cam->addComponent<Camera>();
        c->orthographicSize = 1;  // the view is 4 x 2 units: 50 px per unit
        c->backgroundColor = {0, 0, 0, 1};
    }
    ~GlFixture() {
        render.attachRenderer(nullptr);
        gl.reset();
    }
    SpriteRenderer* sprite(const char* name, const char* picture, Vec3 pos, Vec3 scale, int order) {
        GameObject* o = make(name);
        o->transform().setPosition(pos);
        o->transform().setLocalScale(scale);
        auto* r = o->addComponent<SpriteRenderer>();
        r->sprite = {picture};
        r->sortingOrder = order;
        return r;
    }
};

}  // namespace

TEST(RenderGl, MasksShowRenderersOnlyInsideOrOnlyOutside) {
    GlFixture f;
    ASSERT_TRUE(f.gl) << "no offscreen GL context";
    // Two full-view squares: red only inside the masks, blue only outside.
    f.sprite("Inside", "red", {0, 0, 0}, {4, 2, 1}, 2)->maskInteraction =
        MaskInteraction::VisibleInsideMask;
    f.sprite("Outside", "blue", {0, 0, 0}, {4, 2, 1}, 1)->maskInteraction =
        MaskInteraction::VisibleOutsideMask;
    GameObject* m = f.make("Mask");
    m->transform().setPosition({-1, 0, 0});
    auto* mask = m->addComponent<SpriteMask>();
    mask->sprite = {"disc"};
    f.frame();
    Bitmap img = f.gl->readPixels();
    EXPECT_TRUE(near(pixel(img, 50, 50), {230, 40, 40}));   // the mask's centre
    EXPECT_TRUE(near(pixel(img, 150, 50), {40, 40, 230}));  // far from it
    EXPECT_TRUE(near(pixel(img, 52, 95), {40, 40, 230}));   // the disc's transparent corner
    // A mask switched off reveals nothing: everything is outside.
    mask->setEnabled(false);
    f.frame();
    img = f.gl->readPixels();
    EXPECT_TRUE(near(pixel(img, 50, 50), {40, 40, 230}));
}

TEST(RenderGl, CutMarkShowsOnlyTheCutPartOfItsLine) {
    GlFixture f;
    ASSERT_TRUE(f.gl);
    // A tall bar from y = -1 to 1; the line runs from 0.8 down to -0.8; 50 % is cut.
    auto* r = f.sprite("Cut", "red", {0, 0, 0}, {1, 2, 1}, 0);
    r->material = MaterialKind::CutMark;
    r->setFloat("_Min", 0.8f);
    r->setFloat("_Max", -0.8f);
    r->setFloat("_MyRange", 0.5f);
    f.frame();
    Bitmap img = f.gl->readPixels();
    EXPECT_TRUE(near(pixel(img, 100, 80), {230, 40, 40}));  // y = 0.6: cut
    EXPECT_TRUE(near(pixel(img, 100, 30), {0, 0, 0}));      // y = -0.4: not yet
    EXPECT_TRUE(near(pixel(img, 100, 97), {0, 0, 0}));      // y = 0.94: before the line
    r->setFloat("_MyRange", -0.2f);                         // untouched
    f.frame();
    EXPECT_TRUE(near(pixel(f.gl->readPixels(), 100, 80), {0, 0, 0}));
}

TEST(RenderGl, CamerasDrawInDepthOrderIntoTheirViewportsAndCullByLayer) {
    GlFixture f;
    ASSERT_TRUE(f.gl);
    // The fixture's main camera gets letterbox bars: a picture 80 % high, centred.
    Camera* main = Camera::main();
    main->rect = {0, 0.1f, 1, 0.8f};
    main->backgroundColor = {0, 1, 0, 1};
    // A second camera, drawn first, fills the whole screen with the bars' colour.
    GameObject* barsObj = f.make("Bars");
    auto* bars = barsObj->addComponent<Camera>();
    bars->depth = -1;
    bars->cullingMask = 0;
    bars->backgroundColor = {1, 0, 1, 1};
    f.sprite("Dot", "blue", {0, 0, 0}, {0.2f, 0.2f, 1}, 0);
    auto* hidden = f.sprite("OnLayer5", "red", {1, 0, 0}, {0.2f, 0.2f, 1}, 0);
    hidden->gameObject().setLayer(5);
    main->cullingMask = ~(1 << 5);
    f.frame();
    Bitmap img = f.gl->readPixels();
    EXPECT_TRUE(near(pixel(img, 10, 5), {255, 0, 255}));    // the bottom bar
    EXPECT_TRUE(near(pixel(img, 10, 95), {255, 0, 255}));   // the top bar
    EXPECT_TRUE(near(pixel(img, 10, 50), {0, 255, 0}));     // the main camera's background
    EXPECT_TRUE(near(pixel(img, 100, 50), {40, 40, 230}));  // the dot at the centre
    // The picture is 80 px high for 2 units: 40 px per unit, so x = 1 is at 140 px.
    EXPECT_TRUE(near(pixel(img, 140, 50), {0, 255, 0}));  // culled by layer
    main->cullingMask = -1;
    f.frame();
    EXPECT_TRUE(near(pixel(f.gl->readPixels(), 140, 50), {230, 40, 40}));
    // A disabled camera draws nothing: only the bars camera is left.
    main->setEnabled(false);
    f.frame();
    EXPECT_TRUE(near(pixel(f.gl->readPixels(), 100, 50), {255, 0, 255}));
}

TEST(RenderGl, DrawsOnlyWhenThePictureChanges) {
    GlFixture f;
    ASSERT_TRUE(f.gl);
    auto* r = f.sprite("S", "red", {0, 0, 0}, {1, 1, 1}, 0);
    f.frame();
    EXPECT_TRUE(f.render.presentNeeded());
    f.frame();
    f.frame();
    EXPECT_FALSE(f.render.presentNeeded());
    EXPECT_GE(f.render.skippedFrames(), 2u);
    r->color = {1, 1, 1, 0.5f};
    f.frame();
    EXPECT_TRUE(f.render.presentNeeded());
    f.engine.screen.resize(300, 100);  // a resized window must be drawn again
    f.frame();
    EXPECT_TRUE(f.render.presentNeeded());
    f.render.requestRedraw();
    f.frame();
    EXPECT_TRUE(f.render.presentNeeded());
}

TEST(RenderGl, AtlasPagesAreDecodedInTheFrameThatFirstDrawsThemAndABrokenOneDrawsNothing) {
    namespace fs = std::filesystem;
    GlFixture f;
    ASSERT_TRUE(f.gl);
    // Content of its own: a green page and a red page, and the built font.
    fs::path dir = ::test::uniqueTempPath("kc_lazy_pages");
    fs::remove_all(dir);
    fs::create_directories(dir / "atlases");
    fs::create_directories(dir / "fonts");
    fs::copy_file(RenderSystem::builtContentDir() + "/fonts/andika-game.ttf",
                  dir / "fonts" / "andika-game.ttf");
    writePng((dir / "atlases" / "p_0.png").string(), solid(8, 8, 40, 230, 40));
    writePng((dir / "atlases" / "p_1.png").string(), solid(8, 8, 230, 40, 40));
    AtlasIndex idx;
    idx.pages = {{"p_0.png", 8, 8}, {"p_1.png", 8, 8}};
    idx.sprites = {{"green", 0, 0, 0, 8, 8, {0.5f, 0.5f}, 8},
                   {"red", 1, 0, 0, 8, 8, {0.5f, 0.5f}, 8}};
    std::ofstream(dir / "atlases" / "lazy.json") << atlasIndexToJson(idx).dump();
    std::ofstream(dir / "atlases" / "atlases.json") << R"({"atlases": ["lazy.json"]})";
    f.render.loadContent(dir.string());
    EXPECT_EQ(f.render.sprites().pendingPages(), 2u);

    f.sprite("G", "green", {-1, 0, 0}, {1, 1, 1}, 0);
    f.frame();
    EXPECT_TRUE(near(pixel(f.gl->readPixels(), 50, 50), {40, 230, 40}));
    EXPECT_EQ(f.render.sprites().pendingPages(), 1u);  // the red page is not drawn yet

    std::ofstream(dir / "atlases" / "p_1.png", std::ios::trunc) << "spoilt";
    test::LogCapture log(LogLevel::Error);
    f.sprite("R", "red", {1, 0, 0}, {1, 1, 1}, 0);
    f.frame();
    f.render.requestRedraw();
    f.frame();
    EXPECT_EQ(log.count("p_1.png"), 1u) << "one error naming the page";
    const Bitmap shot = f.gl->readPixels();
    EXPECT_TRUE(near(pixel(shot, 150, 50), {0, 0, 0}));
    EXPECT_TRUE(near(pixel(shot, 50, 50), {40, 230, 40}));
}

TEST(RenderGl, PagesDrawnSmallAreDecodedAtHalfSizeAndPagesNoOpenSceneShowsAreGivenBack) {
    namespace fs = std::filesystem;
    GlFixture f;
    ASSERT_TRUE(f.gl);
    fs::path dir = ::test::uniqueTempPath("kc_page_sizes");
    fs::remove_all(dir);
    fs::create_directories(dir / "atlases");
    fs::create_directories(dir / "fonts");
    fs::copy_file(RenderSystem::builtContentDir() + "/fonts/andika-game.ttf",
                  dir / "fonts" / "andika-game.ttf");
    writePng((dir / "atlases" / "p_0.png").string(), solid(64, 64, 40, 230, 40));
    writePng((dir / "atlases" / "p_1.png").string(), solid(64, 64, 230, 40, 40));
    AtlasIndex idx;
    idx.pages = {{"p_0.png", 64, 64}, {"p_1.png", 64, 64}};
    // 64 texels a unit on a screen of 50 pixels a unit.
    idx.sprites = {{"green", 0, 0, 0, 64, 64, {0.5f, 0.5f}, 64},
                   {"red", 1, 0, 0, 64, 64, {0.5f, 0.5f}, 64}};
    std::ofstream(dir / "atlases" / "sizes.json") << atlasIndexToJson(idx).dump();
    std::ofstream(dir / "atlases" / "atlases.json") << R"({"atlases": ["sizes.json"]})";
    f.render.loadContent(dir.string());
    const uint32_t green = f.render.sprites().find("green")->texture;
    const uint32_t red = f.render.sprites().find("red")->texture;

    // At 0.4 screen pixels per texel half the texels show all there is to see.
    SpriteRenderer* g = f.sprite("G", "green", {-1, 0, 0}, {0.5f, 0.5f, 1}, 0);
    f.frame();
    EXPECT_EQ(f.gl->textureSize(green), (Vec2{32, 32}));
    EXPECT_TRUE(near(pixel(f.gl->readPixels(), 50, 50), {40, 230, 40}));
    g->transform().setLocalScale({1.2f, 1.2f, 1});  // drawn larger: decoded again, whole
    f.frame();
    EXPECT_EQ(f.gl->textureSize(green), (Vec2{64, 64}));

    // The red page shown only by a second scene goes when that scene closes.
    f.engine.scenes.loadSceneAdditive("empty");
    f.frame();
    ASSERT_EQ(f.engine.scenes.sceneCount(), 2);
    Scene* second = f.engine.scenes.sceneAt(1);
    f.engine.scenes.setActiveScene(second);
    f.sprite("R", "red", {1, 0, 0}, {1, 1, 1}, 0);
    f.frame();
    EXPECT_EQ(f.gl->textureSize(red), (Vec2{64, 64}));
    f.engine.scenes.setActiveScene(f.engine.scenes.sceneAt(0));
    f.engine.scenes.unloadSceneAsync(second);
    f.frame();
    f.frame();
    EXPECT_EQ(f.engine.scenes.sceneCount(), 1);
    EXPECT_EQ(f.gl->textureSize(red), (Vec2{1, 1}));
    EXPECT_EQ(f.gl->textureSize(green), (Vec2{64, 64}));  // still shown
    EXPECT_EQ(f.render.sprites().pendingPages(), 1u);
    // Shown again later: decoded again.
    f.sprite("R2", "red", {1, 0, 0}, {1, 1, 1}, 0);
    f.frame();
    EXPECT_TRUE(near(pixel(f.gl->readPixels(), 150, 50), {230, 40, 40}));
}

TEST(RenderGl, DegenerateWindowsDrawWithoutErrors) {
    GlFixture f;
    ASSERT_TRUE(f.gl);
    f.sprite("S", "red", {0, 0, 0}, {1, 1, 1}, 0);
    for (Vec2 size : {Vec2{1, 1}, Vec2{200, 100}}) {
        f.engine.screen.resize(int(size.x), int(size.y));
        f.frame();
        EXPECT_EQ(GlRenderer::takeGlError(), "");
    }
}

TEST(RenderGl, NoCameraWarnsOnlyWhenTheWorldHasSomethingToShow) {
    GlFixture f;
    ASSERT_TRUE(f.gl);
    ::test::LogCapture log;
    Camera::main()->setEnabled(false);
    f.frame();  // an interface-only scene: no camera is meant to be there
    EXPECT_EQ(log.count("no camera"), 0u);
    f.sprite("S", "red", {0, 0, 0}, {1, 1, 1}, 0);
    f.frame();
    f.frame();
    EXPECT_EQ(log.count("no camera"), 1u);  // once, not every frame
}

// The demo scene at two sizes, taken through the headless screenshot path and compared
// with the committed pictures. KC_UPDATE_GOLDEN=1 writes them anew.
TEST(RenderGolden, DemoSceneMatchesItsPictures) {
    namespace fs = std::filesystem;
    const bool update = std::getenv("KC_UPDATE_GOLDEN") != nullptr;
    struct Shot {
        int w, h;
        double time;
        const char* golden;
    } shots[] = {{640, 360, 0.5, "demo_640x360.png"}, {400, 400, 1.0, "demo_400x400.png"}};
    for (const Shot& s : shots) {
        RuntimeOptions o;
        o.contentRoots = {KC_RENDER_TEST_DATA};  // the art: this build's
        o.scenes = {"render_demo.json"};
        o.width = s.w;
        o.height = s.h;
        o.persistPreferences = false;
        Runtime rt(std::move(o));
        fs::path out = ::test::uniqueTempPath(std::string("kc_") + s.golden);
        HeadlessGraphics g;
        std::string error;
        ASSERT_TRUE(g.setUp(rt, {{s.time, out.string()}}, 1.0 / 60, error)) << error;
        ASSERT_TRUE(rt.start()) << rt.error();
        for (int i = 0; i < 120 && !g.allTaken(); ++i) rt.frame(1.0 / 60);
        ASSERT_TRUE(g.allTaken());
        EXPECT_TRUE(g.failures().empty());
        // A typical scene is a handful of draw calls.
        EXPECT_LE(rt.render()->stats().drawCalls, 12);
        fs::path golden = fs::path(KC_RENDER_GOLDEN) / s.golden;
        if (update) fs::copy_file(out, golden, fs::copy_options::overwrite_existing);
        Bitmap got = loadBitmap(out.string());
        Bitmap want = loadBitmap(golden.string());
        // Small differences of rasterisers are allowed; a moved or missing thing is not.
        EXPECT_LT(differingShare(got, want, 24), 0.01) << s.golden << " differs; see " << out;
    }
}

TEST(RenderGolden, OffscreenRunsDrawOnlyTheFramesTheyShoot) {
    // Nobody sees the frames between shots; drawing them all made long scripted runs slow
    // and, never presented, kept the driver's queued frames in memory.
    RuntimeOptions o;
    o.contentRoots = {KC_RENDER_TEST_DATA};
    o.scenes = {"render_demo.json"};
    o.width = 320;
    o.height = 180;
    o.persistPreferences = false;
    Runtime rt(std::move(o));
    const std::string a = ::test::uniqueTempPath("kc_shot_a.png").string();
    const std::string b = ::test::uniqueTempPath("kc_shot_b.png").string();
    HeadlessGraphics g;
    std::string error;
    ASSERT_TRUE(g.setUp(rt, {{0.5, a}, {1.5, b}}, 1.0 / 60, error, true)) << error;
    ASSERT_TRUE(rt.start()) << rt.error();
    for (int i = 0; i < 150; ++i) rt.frame(1.0 / 60);
    g.takeNext(::test::uniqueTempPath("kc_shot_c.png").string());
    rt.frame(1.0 / 60);
    rt.frame(1.0 / 60);
    ASSERT_TRUE(g.allTaken());
    EXPECT_TRUE(g.failures().empty());
    // The first frame, the two timed shots and the one asked for.
    EXPECT_LE(rt.render()->drawnFrames(), 4u);
    EXPECT_EQ(loadBitmap(b).width, 320);
}

TEST(RenderGl, RefusedOffscreenGraphicsSayWhatFailedNotToRunHeadless) {
    // No EGL library: the offscreen window of headless screenshots cannot be made.
    setenv("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so", 1);
    WindowOptions o;
    o.width = 64, o.height = 64, o.offscreen = true;
    std::string error;
    auto window = SdlWindow::open(o, error);
    unsetenv("SDL_VIDEO_EGL_DRIVER");
    ASSERT_EQ(window, nullptr);
    EXPECT_NE(error.find("offscreen"), std::string::npos) << error;
    EXPECT_NE(error.find("run without --screenshot"), std::string::npos) << error;
    EXPECT_EQ(error.find("run with --headless"), std::string::npos) << error;
}
