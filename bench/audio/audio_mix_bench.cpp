// Mixing cost: one second of audio with 300 voices at mixed pitches, half of them positional.
// Budget: 100 ms of one core per second of audio (a tenth of real time). Each iteration
// renders one second, so the reported time is the cost of one second of audio.
// BM_HeadlessFrameOfSilence: one 50 Hz frame of the silent headless output while no voice
// plays, with 300 stopped sources (what every headless run pays per frame).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/headless_audio_output.h"

namespace {

using namespace eng;

ClipRef noiseClip(int channels, int rate, double seconds, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-0.1f, 0.1f);
    std::vector<float> s(size_t(seconds * rate) * size_t(channels));
    for (float& v : s) v = u(rng);
    return AudioClip::fromSamples(std::move(s), channels, rate, "bench");
}

struct Scene {
    AudioMixer mixer;
    std::vector<SourceId> sources;
    std::mt19937 rng{1};

    explicit Scene(int voices) {
        // The clip kinds a game has: 48 kHz effects, 22.05 kHz voice lines, 44.1 kHz stereo.
        std::vector<ClipRef> clips = {noiseClip(1, 48000, 2, 1), noiseClip(1, 22050, 2, 2),
                                      noiseClip(2, 44100, 2, 3)};
        std::uniform_real_distribution<float> pitch(0.5f, 2.0f), place(-150, 150);
        mixer.setListener({0, 0, -10});
        for (int i = 0; i < voices; ++i) {
            SourceId s = mixer.createSource();
            mixer.setClip(s, clips[size_t(i) % clips.size()]);
            mixer.setLoop(s, true);  // every voice sounds for the whole second
            mixer.setPitch(s, pitch(rng));
            mixer.setVolume(s, 0.01f);
            if (i % 2 == 1) {
                mixer.setSpatialBlend(s, 1);
                mixer.setPosition(s, {place(rng), place(rng), 0});  // within the 400-unit roll-off
            }
            mixer.play(s);
            sources.push_back(s);
        }
        mixer.submit();
    }
};

constexpr int kDeviceBlock = 512;  // frames per device callback

void renderOneSecond(Scene& scene, std::vector<float>& out, bool frameUpdates) {
    std::uniform_real_distribution<float> pitch(0.5f, 2.0f);
    for (int done = 0; done < kMixRate; done += kDeviceBlock) {
        if (frameUpdates) {
            // What a frame of game code does: steer every sound, then hand the changes over.
            for (SourceId s : scene.sources) {
                scene.mixer.setPitch(s, pitch(scene.rng));
                scene.mixer.setVolume(s, 0.01f);
            }
            scene.mixer.submit();
        }
        scene.mixer.render(out.data(), std::min(kDeviceBlock, kMixRate - done));
    }
}

void BM_MixOneSecond(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    std::vector<float> out(size_t(kDeviceBlock) * kMixChannels);
    for (auto _ : state) {
        renderOneSecond(scene, out, state.range(1) != 0);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(state.range(1) ? "pitch and volume set every block" : "steady settings");
}
BENCHMARK(BM_MixOneSecond)
    ->Args({300, 0})
    ->Args({300, 1})
    ->Args({32, 0})
    ->Unit(benchmark::kMillisecond);

void BM_HeadlessFrameOfSilence(benchmark::State& state) {
    AudioMixer mixer;
    for (int i = 0; i < 300; ++i) mixer.createSource();
    HeadlessAudioOutput out(mixer);
    for (auto _ : state) {
        out.update(0.02);
        benchmark::DoNotOptimize(out.lastFrames().data());
    }
}
BENCHMARK(BM_HeadlessFrameOfSilence)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
