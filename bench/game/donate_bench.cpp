// The donation screen with the parental gate open (in the editor mode, as on a phone, with
// the stand-in store): the heart beating, the price kept up to date, the keypad waiting.
#include "scene_bench.h"

namespace {

void BM_DonateGateFrame(benchmark::State& state) {
    bench::SceneBench scene({"scenes/main.json", "scenes/donate.json", "scenes/end_win.json"});
    scene.engine().app.isEditor = true;  // before the screen opens: the store serves
    if (scene.ok() && !scene.play(R"({ "steps": [ { "waitScene": "donate" }, { "wait": 1 },
            { "tap": { "on": "Donate Button" } }, { "waitActive": "Gate Dialog" }, { "wait": 1 } ] })"))
        state.SkipWithError(scene.error().c_str());
    scene.measure(state);
}
BENCHMARK(BM_DonateGateFrame)->Unit(benchmark::kMicrosecond);

void BM_DonateIdleFrame(benchmark::State& state) {
    bench::SceneBench scene({"scenes/main.json", "scenes/donate.json", "scenes/end_win.json"});
    scene.engine().app.isEditor = true;
    if (scene.ok() && !scene.play(R"({ "steps": [ { "waitScene": "donate" }, { "wait": 2 } ] })"))
        state.SkipWithError(scene.error().c_str());
    scene.measure(state);
}
BENCHMARK(BM_DonateIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
