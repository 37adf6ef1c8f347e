// The carrot-peeling step while the peeler is dragged: the mouse holds the peeler and moves it
// to and fro over the first half of the carrot, so the mask, the tilt and the strips all work
// every frame and the side never ends.
#include <cmath>

#include "scene_bench.h"

namespace {

void dragFrames(benchmark::State& state, bool draw) {
    bench::SceneBench scene({"scenes/main.json", "scenes/step_carotte_peel.json"}, 1280, 720, draw);
    const char* reachThePeeler = R"js({ "steps": [ { "waitScene": "step_carotte_peel" },
        { "press": { "on": "Peeler(Clone)" } }, { "waitFrames": 2 } ] })js";
    if (scene.ok() && !scene.play(reachThePeeler)) state.SkipWithError(scene.error().c_str());
    // The grab point starts where the press was; 0 to 160 pixels (2 units) right of it, and
    // back, once a second.
    eng::Vec2 start{};
    bool haveStart = false;
    int frame = 0;
    scene.measure(state, [&](eng::Engine& e) {
        if (!haveStart) start = e.input.mousePosition(), haveStart = true;
        const float along = 80 * (1 - std::cos(float(frame++) * 6.2831853f / 60));
        e.input.mouseMove({start.x + along, start.y});
    });
}
void BM_CarottePeelDragFrame(benchmark::State& state) {
    dragFrames(state, true);
}
BENCHMARK(BM_CarottePeelDragFrame)->Unit(benchmark::kMicrosecond);

// The same without drawing: what the peeling itself costs and allocates.
void BM_CarottePeelDragSimulation(benchmark::State& state) {
    dragFrames(state, false);
}
BENCHMARK(BM_CarottePeelDragSimulation)->Unit(benchmark::kMicrosecond);

}  // namespace
