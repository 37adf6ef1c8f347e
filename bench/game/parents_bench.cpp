// The way into the parents' corner and the corner itself: the title with the parental gate
// open over it, and the corner's rows of keys, each reading its setting every frame.
#include "scene_bench.h"

namespace {

void BM_TitleGateFrame(benchmark::State& state) {
    bench::SceneBench scene({"scenes/main.json", "scenes/title.json", "scenes/parents.json"});
    if (scene.ok() && !scene.play(R"({ "steps": [ { "waitScene": "title" }, { "wait": 1 },
            { "tap": { "on": "Grown-ups Button" } }, { "waitActive": "Gate Dialog" }, { "wait": 1 } ] })"))
        state.SkipWithError(scene.error().c_str());
    scene.measure(state);
}
BENCHMARK(BM_TitleGateFrame)->Unit(benchmark::kMicrosecond);

void BM_ParentsCornerFrame(benchmark::State& state) {
    bench::SceneBench scene({"scenes/main.json", "scenes/parents.json", "scenes/title.json"});
    if (scene.ok() && !scene.play(R"({ "steps": [ { "waitScene": "parents" }, { "wait": 1 },
            { "tap": { "on": "Calm On" } }, { "wait": 1 } ] })"))
        state.SkipWithError(scene.error().c_str());
    scene.measure(state);
}
BENCHMARK(BM_ParentsCornerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
