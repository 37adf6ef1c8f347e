// The rolling step with every ingredient settled on the sheet: the pile, the arrow and the
// little friend inviting, the mochis wobbling, the idle hand waiting.
#include "scene_bench.h"

namespace {

void BM_RollingAllOnTheSheet(benchmark::State& state) {
    bench::SceneBench scene({"scenes/main.json", "scenes/step_roll.json"});
    std::string steps = R"({ "waitScene": "step_roll", "timeout": 20 }, { "wait": 1 })";
    for (const char* name : {"carotte sticks", "tofu", "chou", "omelette"})
        steps +=
            std::string(R"(, { "drag": { "path": [ { "on": "Ingredients/)") + name +
            R"(/Art" }, { "on": "Sheet", "offset": [0, 80] }, { "on": "Sheet", "offset": [0, 80] } ] },
                    "duration": 0.9 }, { "wait": 1.6 })";
    steps += R"(, { "waitActive": "Start Roll", "timeout": 5 }, { "wait": 0.5 })";
    if (scene.ok() && !scene.play("{ \"steps\": [ " + steps + " ] }"))
        state.SkipWithError(scene.error().c_str());
    scene.measure(state);
}
BENCHMARK(BM_RollingAllOnTheSheet)->Unit(benchmark::kMicrosecond);

}  // namespace
