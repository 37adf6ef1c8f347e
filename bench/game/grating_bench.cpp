// The grating step's frame while the carrot is rubbed down and up the grater: the carrot
// held on the surface, its looks following, the grated bits' emitter running and the heap
// growing. The carrot is made whole again before it is used up, so every timed frame grates.
#include "game/kitchen/grating/grate_carrot.h"
#include "scene_bench.h"

namespace {

void BM_GratingSceneFrame(benchmark::State& state) {
    bench::SceneBench scene({"scenes/main.json", "scenes/step_carotte_rape.json",
                             "scenes/timer.json", "scenes/end_door.json"});
    // Take the carrot and bring its front end onto the grater; the pointer stays down.
    if (scene.ok() && !scene.play(R"({ "steps": [
            { "waitScene": "step_carotte_rape" }, { "wait": 1.5 },
            { "press": { "on": "Task/Carrot/Visual/Body", "offset": [36, 0] } },
            { "move": { "on": "Grater/Blade/Picture", "offset": [-300, 0] } },
            { "move": { "on": "Grater/Blade/Picture", "offset": [-200, 0] } },
            { "move": { "on": "Grater/Blade/Picture", "offset": [-100, 0] } },
            { "move": { "on": "Grater/Blade/Picture", "offset": [0, 0] } },
            { "move": { "on": "Grater/Blade/Picture", "offset": [60, 0] } } ] })"))
        state.SkipWithError(scene.error().c_str());
    eng::GameObject* obj = scene.ok() ? scene.engine().find("Task/Carrot") : nullptr;
    auto* carrot = obj ? obj->getComponent<kc::GrateCarrot>() : nullptr;
    // The grater's picture is at (3.9, 1.45): 80 pixels a unit from the screen's centre.
    struct Stroke {
        kc::GrateCarrot* carrot;
        float x = 640 + 80 * 3.9f + 60, top = 360 + 80 * 1.45f + 64, bottom = top - 214;
        int frame = 0;
    } stroke{carrot};
    // Captures one pointer: the frame's input is copied each frame without touching the heap.
    scene.measure(state, [s = &stroke](eng::Engine& e) {
        const int phase = s->frame++ % 40;  // 20 frames down (grating), 20 back up
        const float t = phase < 20 ? phase / 20.0f : (40 - phase) / 20.0f;
        e.input.mouseMove({s->x, s->top + (s->bottom - s->top) * t});
        if (s->carrot && s->carrot->fill < 0.2f) s->carrot->fill = 1;
    });
    if (carrot)
        state.counters["touching"] = carrot->touchState() == kc::GrateCarrot::TouchState::Touching;
}
BENCHMARK(BM_GratingSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
