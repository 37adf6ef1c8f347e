// The beasts' step while a finger travels to a squashed beast and the others hop about.
#include "scene_bench.h"

namespace {

void BM_BeastsSceneFrame(benchmark::State& state) {
    bench::SceneBench scene({"scenes/main.json", "scenes/step_beasts.json", "scenes/timer.json"});
    if (scene.ok() && !scene.play(R"({ "steps": [ { "waitScene": "step_beasts" }, { "wait": 1 },
            { "tap": { "on": "Beasts/Beast 3/Body" } }, { "wait": 0.1 } ] })"))
        state.SkipWithError(scene.error().c_str());
    scene.measure(state);
}
BENCHMARK(BM_BeastsSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
