// Pointer handles: ten touches moving over a scene of 200 colliders.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/anim_registration.h"
#include "engine/core/engine.h"
#include "engine/physics/colliders2d.h"
#include "engine/physics/physics_registration.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/render_registration.h"
#include "input/input_registration.h"
#include "input/touch_input_manager.h"

namespace {

// Everything before the loop is set-up that the benchmark library does not time. An iteration
// covers the ten touch events and one engine frame.
void BM_TenTouchesOver200Colliders(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "kc-input-bench";
    std::filesystem::create_directories(dir);
    // The scene file is empty because the camera, the input manager and the boxes are made in code
    // below.
    std::ofstream(dir / "main.json") << "{ \"objects\": [] }";
    eng::Engine e;
    eng::PhysicsWorld physics(e);
    e.assets.setRoots({dir});
    e.scenes.setBuildList({"main.json"});
    e.scenes.loadMainScene();
    eng::GameObject* cam = e.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setLocalPosition({0, 0, -10});
    cam->addComponent<eng::Camera>();
    e.createObject("Input")->addComponent<kc::TouchInputManager>();
    // Fills a grid of 20 columns and 10 rows, 0.8 apart, so boxes 0.6 wide leave gaps of 0.2. Box
    // 199 is column 19, row 9, at (7.2, 3.2).
    for (int i = 0; i < 200; ++i) {
        eng::GameObject* o = e.createObject("Box " + std::to_string(i));
        o->transform().setLocalPosition(
            {-8.0f + float(i % 20) * 0.8f, -4.0f + float(i / 20) * 0.8f, 0});
        o->addComponent<eng::BoxCollider2D>()->setSize({0.6f, 0.6f});
    }
    e.frame(1.0f / 60);
    // Game time stands still, so the frame holds only the pointer work (no physics steps).
    e.time.timeScale = 0;
    int frame = 0;
    for (auto _ : state) {
        e.input.beginFrame();
        for (int f = 0; f < 10; ++f) {
            // Fingers stand 100 apart in x and drift together, wrapping after 50 frames in x and
            // 30 in y. Finger 0 is at (198, 295) in frame 49 and back at x = 100 in frame 50.
            eng::Vec2 p{float(100 + f * 100 + (frame % 50) * 2), float(200 + (frame % 30) * 5)};
            // Only the first iteration begins the touches; no touch is ever ended, so all ten stay
            // down to the last frame.
            e.input.touchEvent(f, frame == 0 ? eng::TouchPhase::Began : eng::TouchPhase::Moved, p);
        }
        e.frame(1.0f / 60);
        ++frame;
    }
    state.counters["handles"] = kc::TouchInputManager::instance->inputHandleCount();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TenTouchesOver200Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    eng::TypeRegistry& types = eng::TypeRegistry::get();
    eng::registerPhysicsTypes(types);
    eng::registerAnimTypes(types);
    eng::registerRenderTypes(types);
    kc::registerInputTypes(types);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
