// The banana frying step with every slice in the wok: they fry, breathe and blink, the steam
// rises and the oil sizzles. Nothing is taken, so as the timing goes on the slices turn
// ready one by one, pulse and burn, and the idle hand taps the ready one: all in the wok.
#include "scene_bench.h"

namespace {

void BM_BananaSceneFrame(benchmark::State& state) {
    bench::SceneBench scene(
        {"scenes/main.json", "scenes/step_banane.json", "scenes/resultat_banane.json"});
    if (scene.ok() &&
        !scene.play(R"({ "steps": [ { "waitScene": "step_banane" }, { "wait": 1 } ] })"))
        state.SkipWithError(scene.error().c_str());
    scene.measure(state);
}
BENCHMARK(BM_BananaSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
