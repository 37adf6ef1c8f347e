// The door scene: the frame while the bell rings and the handle waits (the longest phase,
// measured over ten seconds of it), and the frame while the neighbour speaks behind the open
// door (two seconds of the lose sequence, before the door shuts).
#include "game/flow/game_state.h"
#include "scene_bench.h"

namespace {

const std::vector<std::string> kDoorScenes = {"scenes/main.json", "scenes/end_door.json",
                                              "scenes/end_win.json"};

void BM_DoorSceneRinging(benchmark::State& state) {
    bench::SceneBench scene(kDoorScenes);
    if (scene.ok() && !scene.play(R"({ "steps": [ { "waitScene": "end_door" }, { "wait": 1 } ] })"))
        state.SkipWithError(scene.error().c_str());
    scene.measure(state);
}
BENCHMARK(BM_DoorSceneRinging)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_DoorSceneOpen(benchmark::State& state) {
    bench::SceneBench scene(kDoorScenes);
    if (scene.ok()) {
        if (kc::GameState* gs = kc::GameState::instance.get()) gs->isGameLost = true;
        if (!scene.play(R"({ "steps": [ { "waitScene": "end_door" }, { "wait": 0.5 },
                { "press": { "on": "Door Handle" } }, { "wait": 0.2 }, { "release": {} },
                { "wait": 1.5 } ] })"))
            state.SkipWithError(scene.error().c_str());
    }
    scene.measure(state);
}
BENCHMARK(BM_DoorSceneOpen)->Unit(benchmark::kMicrosecond)->Iterations(120);

}  // namespace
