// The pause and the recipe book over the stand-in step: paused while a finger holds a
// dragon (the dialog's bubbles, the veil and the waving pause hands over the scene), and
// the book open on its first page. The moments these overlays cost most.
#include "scene_bench.h"

namespace {

void BM_PausedStepFrame(benchmark::State& state) {
    bench::SceneBench scene(
        {"scenes/main.json", "scenes/step_temp_step.json", "scenes/end_door.json"});
    if (scene.ok() && !scene.play(R"({ "steps": [
            { "waitScene": "step_temp_step" }, { "wait": 0.5 },
            { "press": { "on": "Dwagon Left/Body" }, "pointer": 0 },
            { "move": { "on": "Dwagon Left/Body", "offset": [12, 0] }, "pointer": 0 },
            { "tap": { "on": "Pause Button" }, "pointer": 1 },
            { "waitActive": "Pause Dialog" }, { "wait": 1.5 } ] })"))
        state.SkipWithError(scene.error().c_str());
    scene.measure(state);
}
BENCHMARK(BM_PausedStepFrame)->Unit(benchmark::kMicrosecond);

void BM_RecipeBookOpen(benchmark::State& state) {
    bench::SceneBench scene(
        {"scenes/main.json", "scenes/step_temp_step.json", "scenes/end_door.json"});
    if (scene.ok() && !scene.play(R"({ "steps": [
            { "waitScene": "step_temp_step" }, { "wait": 0.5 },
            { "tap": { "on": "Recipe Book/Book Button/Cover" } },
            { "waitActive": "Recipe Book/Book Canvas/Book" }, { "wait": 1 } ] })"))
        state.SkipWithError(scene.error().c_str());
    scene.measure(state);
}
BENCHMARK(BM_RecipeBookOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
