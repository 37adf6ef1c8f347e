// The start dial paused while a finger winds it: the pause dialog's bubbles, the veil and
// the waving pause hands over the scene, the finger still held. The moment the pause costs
// most. (The stand-in step carries the executable's editor key, which benchmarks lack.)
#include "scene_bench.h"

namespace {

void BM_PausedDialFrame(benchmark::State& state) {
    bench::SceneBench scene({"scenes/main.json", "scenes/start_rewind_chrono.json"});
    if (scene.ok() && !scene.play(R"({ "steps": [
            { "waitScene": "start_rewind_chrono" }, { "wait": 0.5 },
            { "press": [640, 480], "pointer": 0 }, { "move": [700, 464], "pointer": 0 },
            { "tap": { "on": "Pause Button" }, "pointer": 1 },
            { "waitActive": "Pause Dialog" }, { "wait": 1.5 } ] })"))
        state.SkipWithError(scene.error().c_str());
    scene.measure(state);
}
BENCHMARK(BM_PausedDialFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
