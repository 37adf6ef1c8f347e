// The runtime's own cost: a frame over many components, template copies, scene loading.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"

// Counts heap allocations so a steady frame can be shown to make none.
static std::atomic<long> gAllocations{0};
// The array form is not replaced: the standard one calls this operator, so arrays are counted too.
void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Carries an object reference besides plain numbers, so template copies and scene loads have
// references to deal with.
struct Spin : eng::Component {
    KC_COMPONENT(Spin)
public:
    float angle = 0, speed = 1;
    eng::Ref<eng::GameObject> target;
    static void describe(eng::Fields<Spin>& f) { KC_FIELDS(f, angle, speed, target); }
    void update() override { angle += speed * 0.016f; }
};
// Takes part in both update and lateUpdate; the two cancel out, so n is back at its old value
// after a frame that runs both.
struct Count : eng::Component {
    KC_COMPONENT(Count)
public:
    int n = 0;
    static void describe(eng::Fields<Count>& f) { KC_FIELDS(f, n); }
    void update() override { ++n; }
    void lateUpdate() override { --n; }
};
// Overrides no per-frame method, standing for components that only hold data.
struct Still : eng::Component {
    KC_COMPONENT(Still)
public:
    std::string label = "still";
    static void describe(eng::Fields<Still>& f) { KC_FIELDS(f, label); }
};

struct World {
    std::filesystem::path dir;
    eng::Engine engine;
    World() {
        dir = std::filesystem::temp_directory_path() / "kc-core-bench";
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // loadMainScene needs it.
        std::ofstream(dir / "empty.json") << "{ \"objects\": [] }";
        engine.assets.setRoots({dir});
        engine.scenes.setBuildList({"empty.json"});
        engine.scenes.loadMainScene();
    }
};

// Of the 3000 components, 2000 override update and 1000 of those also lateUpdate.
void BM_FrameWith1000ObjectsOf3Components(benchmark::State& state) {
    World w;
    for (int i = 0; i < 1000; ++i) {
        eng::GameObject* o = w.engine.createObject("Object " + std::to_string(i));
        o->addComponent<Spin>();
        o->addComponent<Count>();
        o->addComponent<Still>();
    }
    for (int i = 0; i < 3; ++i) w.engine.frame(1.0f / 60);  // starts run, lists settle
    // Read after the settling frames, so building the objects does not count.
    long before = gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        w.engine.frame(1.0f / 60);
        ++frames;
    }
    state.counters["allocs/frame"] = double(gAllocations.load() - before) / double(frames);
}
BENCHMARK(BM_FrameWith1000ObjectsOf3Components)->Unit(benchmark::kMicrosecond);

void BM_CopyAndDestroy20ObjectTemplate(benchmark::State& state) {
    World w;
    eng::GameObject* root = w.engine.createObject("Template");
    std::vector<eng::GameObject*> all{root};
    // Each part hangs under part (i - 1) / 3, up to three children per parent: parts 1 to 3 under
    // the root, part 19 under part 6. Its target is part i / 2, so 19 points at 9. Both indices
    // are below i, so they name objects already made, inside the template.
    for (int i = 1; i < 20; ++i) {
        eng::GameObject* o =
            w.engine.createObject("Part " + std::to_string(i), all[size_t(i - 1) / 3]);
        o->addComponent<Spin>()->target = all[size_t(i) / 2];
        all.push_back(o);
    }
    // The template stays inactive and each copy is switched on separately, which puts activation
    // in the timed work.
    root->setActive(false);
    for (auto _ : state) {
        eng::GameObject* copy = w.engine.instantiate(*root);
        copy->setActive(true);
        w.engine.destroy(copy);
        // No frame runs in this loop, so the queue is processed by hand; the destruction is thus
        // timed and copies do not pile up.
        w.engine.processDestroyQueue();
    }
}
BENCHMARK(BM_CopyAndDestroy20ObjectTemplate)->Unit(benchmark::kMicrosecond);

// 100 parents with 4 children each make the 500 objects.
void BM_Load500ObjectSceneFile(benchmark::State& state) {
    World w;
    eng::Json objects = eng::Json::array();
    for (int i = 0; i < 100; ++i) {
        eng::Json children = eng::Json::array();
        // Each child's Spin names its own parent by id, so the children of object 7 target obj7
        // and the file holds 400 references.
        for (int c = 0; c < 4; ++c)
            children.push_back(
                {{"name", "Child " + std::to_string(c)},
                 {"position", {c, 1}},
                 {"components",
                  {{{"type", "Spin"}, {"speed", 2}, {"target", "obj" + std::to_string(i)}}}}});
        objects.push_back(
            {{"name", "Object " + std::to_string(i)},
             {"id", "obj" + std::to_string(i)},
             {"position", {i, 0, 0}},
             {"rotation", 15},
             {"components", {{{"type", "Count"}}, {{"type", "Still"}, {"label", "x"}}}},
             {"children", children}});
    }
    // Written once before the loop, so only loading is timed.
    std::ofstream(w.dir / "big.json") << eng::Json{{"objects", objects}}.dump(2);
    for (auto _ : state) {
        auto built = eng::SceneLoader(w.engine, "big.json").loadSceneFile();
        benchmark::DoNotOptimize(built.data());
    }
}
BENCHMARK(BM_Load500ObjectSceneFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The scene file names its components by type, so all three must be registered before the
    // benchmarks run.
    eng::registerComponents<Spin, Count, Still>(eng::TypeRegistry::get());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
