// The tofu step with a cut in progress: the mouse pressed on the second line, the knife
// riding on it and the cutting sound following it, going up and down the upper half of the
// line so that the cut never finishes.
#include "game/kitchen/tofu/move_knife.h"
#include "scene_bench.h"

namespace {

// state.range(0): 1 draws each frame to the offscreen context, 0 runs the game alone.
void BM_TofuCutInProgress(benchmark::State& state) {
    bench::SceneBench scene({"scenes/main.json", "scenes/step_tofu.json"}, 1280, 720,
                            state.range(0) != 0);
    // The line at x -0.7 runs from y 0.25 down to -2.25: 80 pixels a unit on a 720-pixel
    // screen, the camera at the middle.
    const float x = 640 - 0.7f * 80, top = 360 + 0.25f * 80;
    if (scene.ok() && !scene.play(R"({ "steps": [ { "waitScene": "step_tofu" }, { "wait": 1 },
                       { "move": [584, 390] }, { "waitFrames": 2 }, { "press": [584, 384] } ] })"))
        state.SkipWithError(scene.error().c_str());
    struct Stroke {
        float x, top;
        int frame = 0;
    } at{x, top};
    // One pointer captured: the fixture's copy of the input then needs no heap.
    auto stroke = [s = &at](eng::Engine& e) {
        // Down to 40 % of the line and back, a second each way.
        const float t = float(s->frame++ % 120) / 60.0f;
        const float along = t < 1 ? t : 2 - t;
        e.input.mouseMove({s->x, s->top - 5 - along * 0.4f * 2.5f * 80});
    };
    for (int i = 0; i < 30; ++i) scene.frame(stroke);
    const auto* knife = scene.engine().find("Knife")->getComponent<kc::MoveKnife>();
    if (scene.ok() && knife->currentPosType != kc::MoveKnife::PositionType::Cutting)
        state.SkipWithError("the knife is not cutting");
    scene.measure(state, stroke);
    if (knife->currentPosType != kc::MoveKnife::PositionType::Cutting)
        state.SkipWithError("the cut ended while measured");
}
BENCHMARK(BM_TofuCutInProgress)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
