// Frame cost of a busy scene (500 sprites of two atlases, 20 interface elements) and the
// time from nothing to the first drawn frame of a small scene, offscreen. Run with
// SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/anim/anim_registration.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_registration.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui_canvas.h"
#include "engine/render/ui_graphics.h"
#include "engine/runtime/runtime.h"
#include "engine/sdl/desktop.h"
#include "engine/sdl/sdl_window.h"

using namespace eng;

namespace {

struct BusyScene {
    Engine e;
    RenderSystem rs;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlRenderer> gl;
    bool ok = false;

    BusyScene() {
        std::string err;
        WindowOptions o;
        o.width = 1280, o.height = 720, o.offscreen = true;
        window = SdlWindow::open(o, err);
        if (!window) return;
        gl = GlRenderer::create(err);
        if (!gl) return;
        e.assets.setRoots({KC_RENDER_TEST_DATA});
        e.screen.resize(1280, 720);
        rs.attachRenderer(gl.get());
        e.addSystem(&rs);
        rs.loadContent(RenderSystem::builtContentDir());
        e.scenes.setBuildList({"empty.json"});
        e.scenes.loadMainScene();
        GameObject* cam = e.createObject("Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        cam->addComponent<Camera>()->orthographicSize = 5;
        // 500 sprites of two atlases (kitchen and backdrop), interleaved in the hierarchy.
        const char* names[] = {"carrot", "tofu_piece", "dot", "kitchen_wall"};
        for (int i = 0; i < 500; ++i) {
            GameObject* o = e.createObject("S" + std::to_string(i));
            o->transform().setPosition({float(i % 25) * 0.7f - 8, float(i / 25) * 0.45f - 4.5f, 0});
            o->transform().setLocalScale({0.3f, 0.3f, 1});
            auto* r = o->addComponent<SpriteRenderer>();
            r->sprite = {names[i % 4]};
            // Pictures of one atlas share a layer, as a scene's backdrop and props do.
            r->sortingLayer = names[i % 4][0] == 'k' ? 0 : 1;
        }
        GameObject* canvas = e.createObject("Canvas");
        canvas->addComponent<ui::Canvas>();
        for (int i = 0; i < 20; ++i) {
            GameObject* o = e.createObject("E" + std::to_string(i), canvas);
            auto* rt = o->addComponent<ui::RectTransform>();
            rt->anchorMin = rt->anchorMax = {0, 0};
            rt->anchoredPosition = {60.0f + 60 * i, 600};
            rt->sizeDelta = {50, 50};
            if (i % 4 == 3) {
                auto* t = o->addComponent<ui::Text>();
                t->text = "Go!";
                t->fontSize = 24;
            } else {
                o->addComponent<ui::Image>()->sprite = {i % 2 ? "button_round" : "bubble"};
            }
        }
        e.frame(1.0f / 60);
        ok = true;
    }
    ~BusyScene() {
        e.removeSystem(&rs);
        rs.attachRenderer(nullptr);
        gl.reset();
    }
};

// CPU time to build the draw lists and submit them (the picture changes every frame).
void BM_BuildAndSubmitBusyFrame(benchmark::State& state) {
    BusyScene s;
    if (!s.ok) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    GameObject* first = s.e.find("S0");
    float x = 0;
    for (auto _ : state) {
        first->transform().setPosition({x += 0.001f, 0, 0});  // something moves each frame
        s.rs.beginFrame();
        s.rs.render();
    }
    state.counters["drawCalls"] = s.rs.stats().drawCalls;
    state.counters["vertices"] = s.rs.stats().vertices;
}
BENCHMARK(BM_BuildAndSubmitBusyFrame)->Unit(benchmark::kMicrosecond);

// Building alone (gathering, sorting, batching, hashing), without the GL calls: the share
// of the frame that is ours whatever the driver.
void BM_BuildBusyFrame(benchmark::State& state) {
    BusyScene s;
    if (!s.ok) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    GameObject* first = s.e.find("S0");
    RenderSystem::Gathered g;
    DrawList world, ui;
    Camera* cam = Camera::main();
    float x = 0;
    for (auto _ : state) {
        first->transform().setPosition({x += 0.001f, 0, 0});
        ui::layoutCanvases();
        s.rs.gatherScenes(g);
        s.rs.buildCamera(*cam, g, world);
        s.rs.buildCanvases(ui);
        benchmark::DoNotOptimize(world.digest() ^ ui.digest());
    }
    state.counters["batches"] = double(world.batches().size() + ui.batches().size());
}
BENCHMARK(BM_BuildBusyFrame)->Unit(benchmark::kMicrosecond);

// The same frame when nothing changed: built, compared, not drawn.
void BM_StillFrame(benchmark::State& state) {
    BusyScene s;
    if (!s.ok) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    for (auto _ : state) s.rs.render();
    state.counters["skipped"] = double(s.rs.skippedFrames());
}
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMicrosecond);

// From nothing to the first drawn frame of the demo scene: SDL, the offscreen context,
// shaders, art and font, the scene, one frame.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        RuntimeOptions o;
        o.contentRoots = {KC_RENDER_TEST_DATA};
        o.scenes = {"render_demo.json"};
        o.persistPreferences = false;
        Runtime rt(std::move(o));
        HeadlessGraphics g;
        std::string err;
        // A shot far after the run opens the offscreen context without writing a picture.
        if (!g.setUp(rt, {{1e9, "/dev/null"}}, 1.0 / 60, err) || !rt.start()) {
            state.SkipWithError(err.empty() ? rt.error().c_str() : err.c_str());
            return;
        }
        rt.frame(1.0 / 60);
        rt.render()->renderer()->finish();  // the frame is on screen once the GPU is done
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    eng::TypeRegistry& types = eng::TypeRegistry::get();
    eng::registerAnimTypes(types);
    eng::registerRenderTypes(types);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
