// The audio library's own cost: a play request on a warm definition (its player made, the pool
// filled), and the per-frame update of live sounds.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

#include "audio/audio_library_registration.h"
#include "audio/audio_system.h"
#include "audio/sound_instance_utils.h"
#include "engine/anim/anim_registration.h"
#include "engine/audio/audio_registration.h"
#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_registration.h"
#include "engine/render/render_registration.h"
#include "input/input_registration.h"

// Counts heap allocations, to show what a play request costs besides time.
static std::atomic<long> gAllocations{0};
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

using kc::audio::AudioSystem;
using kc::audio::SoundDefinition;
using kc::audio::SoundInstance;
using kc::audio::SoundInstanceUtils;

eng::AssetRef<eng::AudioClipAsset> makeClip(const char* name) {
    auto a = std::make_shared<eng::AudioClipAsset>();
    a->clip = eng::AudioClip::fromSamples(std::vector<float>(48000, 0.1f), 1, 48000, name);
    a->name = name;
    return a;
}

struct World {
    eng::AudioService service;
    eng::Engine engine;
    eng::GameObject* owner = nullptr;
    eng::AssetRef<SoundDefinition> sound = std::make_shared<SoundDefinition>();

    World() {
        auto dir = std::filesystem::temp_directory_path() / "kc-game-audio-bench";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "main.json") << "{ \"objects\": [] }";
        engine.addSystem(&service);
        engine.assets.setRoots({dir});
        engine.scenes.setBuildList({"main.json"});
        AudioSystem::Init();
        engine.scenes.loadMainScene();
        engine.frame(1.0f / 60);
        owner = engine.createObject("Owner");
        owner->transform().setPosition({10, 5, 0});
        // A typical effect: a shuffle bag of three clips, a pitch range, a mixer group.
        sound->name = "tick";
        sound->clips = {makeClip("a"), makeClip("b"), makeClip("c")};
        sound->randomPitch = true;
        sound->minPitch = 0.9f;
        sound->maxPitch = 1.1f;
        sound->mixerGroup = "effects";
    }
    ~World() {
        AudioSystem::Shutdown();
        engine.scenes.unloadAll();
        engine.removeSystem(&service);
    }
    /// Plays and ends every pooled instance once, so each has its mixer source and its place
    /// in the frame's lists.
    void warm() {
        std::vector<SoundInstance*> all;
        for (int i = 0; i < kc::audio::AudioSystemState::kPoolSize; ++i)
            all.push_back(AudioSystem::Play(sound, *owner));
        engine.frame(1.0f / 60);
        for (SoundInstance* s : all) SoundInstanceUtils::Destroy(s);
        engine.frame(1.0f / 60);
    }
};

// Plays in batches of 128 (the batch's cleanup untimed): the time per item is one request.
void BM_PlayRequestOnWarmDefinition(benchmark::State& state) {
    World w;
    w.warm();
    std::vector<SoundInstance*> batch;
    batch.reserve(128);
    const size_t objectsBefore = eng::ObjectTable::liveCount();
    long allocs = 0, plays = 0;
    for (auto _ : state) {
        const long before = gAllocations.load();
        for (int i = 0; i < 128; ++i)
            batch.push_back(AudioSystem::Play(w.sound, *w.owner, 1, 0.5f));
        allocs += gAllocations.load() - before;
        plays += 128;
        state.PauseTiming();
        for (SoundInstance* s : batch) SoundInstanceUtils::Destroy(s);
        batch.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(plays);
    state.counters["objects made"] = double(eng::ObjectTable::liveCount() - objectsBefore);
    state.counters["allocs/play"] = double(allocs) / double(plays);
}
BENCHMARK(BM_PlayRequestOnWarmDefinition)->Unit(benchmark::kMicrosecond);

// A request and its immediate end, the pair a one-shot costs over its life.
void BM_PlayAndEnd(benchmark::State& state) {
    World w;
    w.warm();
    for (auto _ : state) SoundInstanceUtils::Destroy(AudioSystem::Play(w.sound, *w.owner));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayAndEnd)->Unit(benchmark::kMicrosecond);

// A request dropped by the repeat window: the cheap way out.
void BM_ThrottledRequestDropped(benchmark::State& state) {
    World w;
    w.sound->minTimeDelay = 1000;
    AudioSystem::Play(w.sound, *w.owner);
    for (auto _ : state) benchmark::DoNotOptimize(AudioSystem::Play(w.sound, *w.owner));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ThrottledRequestDropped)->Unit(benchmark::kMicrosecond);

// The per-frame work of the library itself: every live, following, fading sound's update.
void BM_UpdateOfLiveSounds(benchmark::State& state) {
    World w;
    w.sound->loop = true;
    w.sound->fadeInTime = 1000;  // keeps a fade running: the longest path
    std::vector<SoundInstance*> live;
    for (int i = 0; i < state.range(0); ++i)
        live.push_back(AudioSystem::PlayFollowing(w.sound, *w.owner));
    w.engine.frame(1.0f / 60);
    const long before = gAllocations.load();
    for (auto _ : state)
        for (SoundInstance* s : live) s->lateUpdate();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["allocs/update"] =
        double(gAllocations.load() - before) / double(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateOfLiveSounds)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    eng::TypeRegistry& types = eng::TypeRegistry::get();
    eng::registerPhysicsTypes(types);
    eng::registerAnimTypes(types);
    eng::registerRenderTypes(types);
    eng::registerAudioTypes(types);
    kc::registerInputTypes(types);
    kc::audio::registerAudioLibraryTypes(types);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
