// A switch of the game's road, headless: the frames from the scene manager's request until
// the new scene is the open one, back and forth between the kitchen and the tofu step.
#include "game/flow/game_scene_manager.h"
#include "scene_bench.h"

namespace {

void BM_SceneSwitch(benchmark::State& state) {
    bench::SceneBench scene(
        {"scenes/main.json", "scenes/start_cuisine.json", "scenes/step_tofu.json"}, 1280, 720,
        false);
    if (scene.ok() &&
        !scene.play(R"({ "steps": [ { "waitScene": "start_cuisine" }, { "wait": 0.5 } ] })"))
        state.SkipWithError(scene.error().c_str());
    const char* targets[] = {"step_tofu", "start_cuisine"};
    int next = 0;
    for (auto _ : state) {
        kc::GameSceneManager* m = kc::GameSceneManager::instance.get();
        if (!m) {
            state.SkipWithError("no scene manager");
            break;
        }
        const std::string target = targets[next];
        next ^= 1;
        m->LoadScene(target);
        int frames = 0;
        while (m->currentSceneName() != target && frames++ < 60) scene.frame();
    }
}
BENCHMARK(BM_SceneSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
