// The washing scene's frame while the water runs and the hands are washed in foam. The move
// on to the dial is switched off, and the water is touched again every four seconds, so that
// every timed frame washes.
#include "scene_bench.h"

namespace {

void BM_WashingSceneFrame(benchmark::State& state) {
    bench::SceneBench scene({"scenes/main.json", "scenes/start_wash_hands.json"});
    if (scene.ok() && !scene.play(R"({ "steps": [
            { "waitScene": "start_wash_hands" }, { "wait": 0.5 },
            { "tap": { "on": "Lever" } }, { "wait": 1 } ] })"))
        state.SkipWithError(scene.error().c_str());
    if (eng::GameObject* next = scene.ok() ? scene.engine().find("Next") : nullptr)
        for (auto& c : next->components()) c->setEnabled(false);
    // The stream's middle: (1.14, 0) in the scene, 80 pixels a unit from the screen's centre.
    static int frame = 0;
    scene.measure(state, [](eng::Engine& e) {
        const int phase = frame++ % 240;
        e.input.setMousePresent(true);
        e.input.mouseMove({640 + 80 * 1.14f, 360});
        if (phase < 2) e.input.mouseButtonEvent(0, phase == 0);
    });
}
BENCHMARK(BM_WashingSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
