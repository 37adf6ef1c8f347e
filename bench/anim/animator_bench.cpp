// The animation pass for 100 animators, each running a 4-state controller whose clips drive
// 3 curves (and call one event method per pass), cycling through exit-time transitions and
// cross-fades. Target: at most 0.2 ms per frame and no heap allocation per frame once warm.
// Allocations are counted by the global operator new of this program.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/anim/anim_registration.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"

namespace {
std::atomic<long> allocations{0};
}

// The replacements pair malloc with free; the compiler cannot see that they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    // Relaxed order is enough: only the total matters, and no other memory is ordered by this
    // counter.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would read as a failure here, so a request for 0 bytes
    // takes 1.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Goes through the scalar form, so an array counts once and fails the same way.
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// The sized forms drop the size, since free needs only the pointer.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

/// What the clips' events call.
class Ticker : public eng::Component {
    KC_COMPONENT(Ticker)
public:
    long ticks = 0;
    // The clips name their event method by string, so Tick must be registered under the same name
    // the controller JSON uses.
    static void describe(eng::Fields<Ticker>& f) { f.method("Tick", &Ticker::Tick); }
    void Tick() { ++ticks; }
};
constexpr int kAnimators = 100;
constexpr float kFrame = 1.0f / 60;

// The states form a ring, a to b to c to d and back to a, so transitions keep coming however long
// the run is. The parameter round defaults to 1 and nothing here changes it, so the condition on b
// to c (greater than 0) holds while still having to be evaluated.
const char* kController = R"({
  "parameters": [{"name": "round", "type": "Int", "default": 1}],
  "layers": [{"states": [
    {"name": "a", "loop": true, "clip": {"length": 1, "events": [{"time": 0.3, "method": "Tick"}],
      "curves": [{"path": "position.x", "keys": [[0, 0], [0.5, 1], [1, 0]]},
                 {"path": "position.y", "interpolation": "Smooth", "keys": [[0, 0], [0.3, 2], [0.7, 1], [1, 0]]},
                 {"path": "rotation.z", "keys": [[0, 0], [1, 90]]}]}},
    {"name": "b", "clip": {"length": 0.8, "events": [{"time": 0.4, "method": "Tick"}],
      "curves": [{"path": "position.x", "keys": [[0, 0], [0.8, -1]]},
                 {"path": "scale.x", "interpolation": "Smooth", "keys": [[0, 1], [0.4, 1.2], [0.8, 1]]},
                 {"path": "rotation.z", "keys": [[0, 90], [0.8, 0]]}]}},
    {"name": "c", "loop": true, "clip": {"length": 1.2, "events": [{"time": 0.1, "method": "Tick"}],
      "curves": [{"path": "position.y", "keys": [[0, 0], [1.2, 1]]},
                 {"path": "scale.y", "interpolation": "Step", "keys": [[0, 1], [0.6, 0.9]]},
                 {"path": "position.x", "keys": [[0, -1], [1.2, 0]]}]}},
    {"name": "d", "clip": {"length": 0.5, "events": [{"time": 0.25, "method": "Tick"}],
      "curves": [{"path": "position.x", "interpolation": "Smooth", "keys": [[0, 0], [0.5, 0.5]]},
                 {"path": "position.y", "keys": [[0, 1], [0.5, 0]]},
                 {"path": "scale.x", "keys": [[0, 1], [0.5, 1]]}]}}],
    "transitions": [
      {"from": "a", "to": "b", "hasExitTime": true, "exitTime": 0.9, "duration": 0.1},
      {"from": "b", "to": "c", "hasExitTime": true, "exitTime": 1,
       "conditions": [{"parameter": "round", "mode": "Greater", "threshold": 0}]},
      {"from": "c", "to": "d", "hasExitTime": true, "exitTime": 0.8, "duration": 0.2},
      {"from": "d", "to": "a", "hasExitTime": true, "exitTime": 1, "duration": 0.05}]}]})";

// A warmed-up set of animators. The engine is declared before the animation system because the
// system is constructed from it.
struct Scene {
    eng::Engine engine;
    std::unique_ptr<eng::AnimationSystem> animation;
    std::vector<eng::Animator*> animators;

    Scene() {
        animation = std::make_unique<eng::AnimationSystem>(engine);
        engine.assets.setRoots({KC_BENCH_DATA});
        engine.scenes.setBuildList({"empty.json"});
        engine.scenes.loadMainScene();
        eng::LoadContext ctx("bench.controller.json", &engine.assets);
        // Parsed once and handed to all the animators, before any timing starts.
        auto controller = eng::AnimatorController::parse(eng::Json::parse(kController), ctx, "");
        const char* states[] = {"a", "b", "c", "d"};
        for (int i = 0; i < kAnimators; ++i) {
            eng::GameObject* o = engine.createObject("Puppet");
            o->addComponent<Ticker>();
            auto* a = o->addComponent<eng::Animator>();
            a->setController(controller);
            // State i % 4 with offset i / 100: animator 50 starts in c at 0.5, animator 99 in d at
            // 0.99.
            a->play(states[i % 4], 0, float(i) / kAnimators);  // spread over the machine
            animators.push_back(a);
        }
        // Passes are called directly, without an engine frame, so the time step is set by hand and
        // stays at 1/60 s.
        engine.time.deltaTime = engine.time.unscaledDeltaTime = kFrame;
        for (int i = 0; i < 600; ++i) animation->afterUpdate();  // ten seconds: every path run
    }
    ~Scene() { animation.reset(); }
};

void AnimatorPass(benchmark::State& st) {
    Scene s;
    // Taken after the scene is built and warmed up, so only allocations made from here on are
    // counted.
    long before = allocations.load();
    long frames = 0;
    for (auto _ : st) {
        s.animation->afterUpdate();
        ++frames;
    }
    long allocated = allocations.load() - before;
    st.counters["allocs_per_frame"] = frames ? double(allocated) / double(frames) : 0;
    st.counters["animators"] = kAnimators;
    long ticks = 0;
    for (auto* a : s.animators) ticks += a->gameObject().getComponent<Ticker>()->ticks;
    // The tickers have counted since the scene was built, so the 600 warm-up passes belong in the
    // divisor: after 1000 timed passes the ticks are spread over 1600. Change both places
    // together.
    st.counters["events_per_frame"] = double(ticks) / double(frames + 600);
}
// In this unit the target of 0.2 ms reads as 200.
BENCHMARK(AnimatorPass)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Registration comes before any benchmark runs, because building a Scene adds these component
    // types to objects.
    eng::TypeRegistry& types = eng::TypeRegistry::get();
    eng::registerAnimTypes(types);
    eng::registerComponents<Ticker>(types);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
