// The cabbage step with its six sprung leaves, the front one held and bent a little: the
// controller, the sway passed on to the others and the stretched pose run every step.
#include "scene_bench.h"

namespace {

void BM_CabbageLeafHeld(benchmark::State& state) {
    bench::SceneBench scene({"scenes/main.json", "scenes/step_chou.json"});
    if (scene.ok() && !scene.play(R"({ "steps": [
            { "waitScene": "step_chou", "timeout": 20 }, { "wait": 1 },
            { "press": { "on": "Cabbage Heart", "offset": [-83.6, 179.2] } },
            { "move": { "on": "Cabbage Heart", "offset": [-126.9, 160.7] } },
            { "wait": 0.5 } ] })"))
        state.SkipWithError(scene.error().c_str());
    scene.measure(state);
}
BENCHMARK(BM_CabbageLeafHeld)->Unit(benchmark::kMicrosecond);

}  // namespace
