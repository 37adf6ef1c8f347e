// The start dial's scene at rest: the frame every later scene is compared with.
#include "scene_bench.h"

namespace {

void BM_DialSceneFrame(benchmark::State& state) {
    bench::SceneBench scene({"scenes/main.json", "scenes/start_rewind_chrono.json"});
    if (scene.ok() &&
        !scene.play(R"({ "steps": [ { "waitScene": "start_rewind_chrono" }, { "wait": 1 } ] })"))
        state.SkipWithError(scene.error().c_str());
    scene.measure(state);
}
BENCHMARK(BM_DialSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
