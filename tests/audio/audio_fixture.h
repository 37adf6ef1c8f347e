// The runtime without art (its audio service on the silent output), an empty main scene and the
// audio system set up; clips and definitions made in code; the trace collected in memory.
// Frames have a fixed length and the random numbers a fixed seed, so every run is the same.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "audio/sound_instance_utils.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "tests/support/temp_dir.h"

namespace test {

struct TraceEvent {
    std::string event;
    eng::Json fields;
};

/// The audio library's types (and the input library's beneath it) and these tests' own;
/// `beforeMainScene` runs where the game sets the audio library up.
struct AudioLibModule : eng::RuntimeModule {
    std::function<void()> beforeMainScene = [] { kc::audio::AudioSystem::Init(); };
    void registerTypes(eng::TypeRegistry& registry) override;
    void start(eng::Engine&) override { beforeMainScene(); }
    void stop(eng::Engine&) override { kc::audio::AudioSystem::Shutdown(); }
};

class AudioLibTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    std::filesystem::path dir = uniqueTempPath("kc_audiolib");
    std::unique_ptr<eng::Runtime> runtime;
    eng::Engine& engine;  // the runtime's
    std::vector<TraceEvent> trace;
    std::vector<std::string> warnings;
    int logSink = 0;
    eng::GameObject* owner = nullptr;

    AudioLibTest() : runtime(makeRuntime(this)), engine(runtime->engine()) {}

    void SetUp() override {
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "main.json") << R"({ "objects": [] })";
        engine.traceSink = [this](std::string_view ev, eng::Json f) {
            trace.push_back({std::string(ev), std::move(f)});
        };
        eng::setLogToStderr(false);
        logSink = eng::addLogSink([this](eng::LogLevel level, std::string_view text) {
            if (level != eng::LogLevel::Message) warnings.emplace_back(text);
        });
        ASSERT_TRUE(runtime->start()) << runtime->error();
        owner = engine.createObject("Owner");
    }
    void TearDown() override {
        runtime.reset();
        eng::removeLogSink(logSink);
        eng::setLogToStderr(true);
        std::filesystem::remove_all(dir);
    }
    /// Runs before the main scene opens, as the application's start-up does.
    virtual void beforeMainScene() { kc::audio::AudioSystem::Init(); }

    void frame(float dt = kFrame) { runtime->frame(dt); }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) runtime->frame(dt);
    }

    /// The module calls back into the fixture, so that a test can move the set-up.
    static std::unique_ptr<eng::Runtime> makeRuntime(AudioLibTest* self) {
        eng::RuntimeOptions o;
        o.contentRoots = {self->dir.string(), KC_AUDIO_CONTENT_DIR, KC_SOURCE_CONTENT_DIR};
        o.scenes = {"main.json"};
        o.persistPreferences = false;
        o.seed = 7;
        o.loadArt = false;
        auto module = std::make_unique<AudioLibModule>();
        module->beforeMainScene = [self] { self->beforeMainScene(); };
        o.game = std::move(module);
        return std::make_unique<eng::Runtime>(std::move(o));
    }

    kc::audio::AudioSystemState& state() { return *kc::audio::AudioSystem::state; }

    /// A mono clip of `seconds` at a constant level.
    static eng::AssetRef<eng::AudioClipAsset> clip(const std::string& name, double seconds = 1) {
        auto a = std::make_shared<eng::AudioClipAsset>();
        a->clip = eng::AudioClip::fromSamples(std::vector<float>(size_t(seconds * 48000), 0.25f), 1,
                                              48000, name);
        a->name = name;
        return a;
    }
    static eng::AssetRef<kc::audio::SoundDefinition> definition(
        const std::string& name, std::vector<eng::AssetRef<eng::AudioClipAsset>> clips) {
        auto d = std::make_shared<kc::audio::SoundDefinition>();
        d->name = name;
        d->clips = std::move(clips);
        return d;
    }
    static eng::AssetRef<kc::audio::SoundDefinition> definition(const std::string& name,
                                                                double seconds = 1) {
        return definition(name, {clip(name, seconds)});
    }

    /// Trace events of one kind, in order.
    std::vector<eng::Json> events(const std::string& kind) const {
        std::vector<eng::Json> out;
        for (const auto& e : trace)
            if (e.event == kind) out.push_back(e.fields);
        return out;
    }
    size_t freeInPool() { return state().audioSourceInstancePool.pool().size(); }
    size_t liveInPool() { return state().audioSourceInstancePool.activeFromPool().size(); }
};

}  // namespace test
