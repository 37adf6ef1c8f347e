// Audio in scenes: AudioSource and AudioListener components loaded from data, driven by the
// frame through the audio service and heard through a headless output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/wav_writer.h"
#include "engine/core/engine.h"
#include "tests/engine/audio/audio_test_util.h"
#include "tests/support/temp_dir.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// Writes a small project to a temporary directory, loads its scene through the engine and listens
// to the result through a headless output. SetUp connects the output to the service's mixer and
// adds the service to the engine before any scene loads, so sources that play on awake have a
// mixer to go to. Each test then changes transforms, activity or application state, calls frame()
// to advance engine and mix together, and checks the last stereo pair. Bell is the only object
// with a usable clip, so the samples heard are its alone.
class SceneAudio : public ::testing::Test {
protected:
    // The service outlives the engine: the engine's scenes release their sources into it.
    AudioService audio;
    Engine engine;
    // Not owned: the service holds the output, so this is usable only as long as the service keeps
    // it.
    HeadlessAudioOutput* out = nullptr;
    // Being a member, it already listens while SetUp loads the scene, which is how the clip errors
    // get caught.
    LogCapture log;
    const fs::path dir = ::test::uniqueTempPath("kc_scene_audio");

    void SetUp() override {
        fs::create_directories(dir / "sounds");
        // One second of constant 0.5, so every expected sample is simply 0.5 times the gain.
        std::vector<float> half(48000, 0.5f);
        WavWriter::writeFile((dir / "sounds/tone.wav").string(), half.data(), 48000, 1, 48000,
                             WavWriter::Format::Float32);
        std::ofstream(dir / "sounds/bad.wav") << "not audio";
        std::ofstream(dir / "empty.json") << R"({ "objects": [] })";
        // Bell has no position and is heard from the origin, 10 units from the camera. The two bad
        // clips share its scene to show that they do not disturb it.
        std::ofstream(dir / "audio.json") << R"({ "objects": [
            { "name": "Camera", "position": [0, 0, -10], "components": [ { "type": "AudioListener" } ] },
            { "name": "Bell", "components": [ { "type": "AudioSource", "clip": "sounds/tone.wav",
                "loop": true, "spatialBlend": 1, "minDistance": 20, "maxDistance": 120,
                "group": "voices", "playOnAwake": true } ] },
            { "name": "Broken", "components": [ { "type": "AudioSource", "clip": "sounds/bad.wav",
                "playOnAwake": true } ] },
            { "name": "Missing", "components": [ { "type": "AudioSource", "clip": "sounds/none.wav",
                "playOnAwake": true } ] }
        ] })";
        auto o = std::make_unique<HeadlessAudioOutput>(audio.mixer());
        // Taken before the move below, which leaves o empty.
        out = o.get();
        audio.setOutput(std::move(o));
        engine.addSystem(&audio);
        engine.assets.setRoots({dir});
        engine.scenes.setBuildList({"empty.json"});
        ASSERT_TRUE(engine.scenes.loadMainScene());
        ASSERT_NE(engine.scenes.loadSceneNow("audio.json"), nullptr);
    }
    void TearDown() override {
        // Scenes go first, while the service is still attached, and the files last.
        engine.scenes.unloadAll();
        engine.removeSystem(&audio);
        fs::remove_all(dir);
    }

    /// One frame; the left and right samples at its end.
    std::pair<float, float> frame() {
        engine.frame(1.0f / 60);
        // Samples are interleaved left, right. Reading the final pair gives gain ramps the whole
        // frame to finish.
        auto f = out->lastFrames();
        return {f[f.size() - 2], f[f.size() - 1]};
    }
    AudioSource& bell() { return *engine.find("Bell")->getComponent<AudioSource>(); }
};

TEST_F(SceneAudio, SourcesSoundWhereTheirObjectsAreHeardFromTheListener) {
    auto [l, r] = frame();
    EXPECT_TRUE(bell().isPlaying());
    EXPECT_FLOAT_EQ(l, 0.5f);  // 10 units in front of the camera: within minDistance
    EXPECT_FLOAT_EQ(r, 0.5f);
    EXPECT_EQ(out->lastFrames().size(), 800u * 2);  // mixed in step with the frame

    engine.find("Bell")->transform().setPosition({70, 0, 0});
    // This frame carries the jump to the new position; the next one is measured at a steady gain.
    frame();
    std::tie(l, r) = frame();
    // The distance is about 70.7, so att is about 0.493: the right side gets about 0.246 and the
    // left, almost fully panned away, about 0.0025.
    const float d = std::sqrt(70.0f * 70 + 10 * 10), att = 1 - (d - 20) / 100;
    EXPECT_NEAR(r, 0.5f * att, 1e-4f);
    EXPECT_NEAR(l, 0.5f * att * (1 - 70 / d), 1e-4f);

    engine.find("Camera")->transform().setPosition({70, 0, -10});  // the listener follows
    frame();
    std::tie(l, r) = frame();
    EXPECT_NEAR(l, 0.5f, 1e-5f);

    audio.mixer().setGroupVolume(kVoicesGroup, 0.5f);  // "group": "voices"
    frame();
    EXPECT_NEAR(frame().first, 0.25f, 1e-5f);
}

TEST_F(SceneAudio, DeactivatingStopsAndDestroyingFreesTheSource) {
    frame();
    // Compared as a difference later, so the test does not depend on how many sources the scene
    // makes.
    const int live = audio.mixer().liveSourceCount();
    GameObject* obj = engine.find("Bell");
    // Valid only until the object is destroyed below; nothing may use it after that.
    AudioSource& source = bell();
    obj->setActive(false);
    EXPECT_FALSE(source.isPlaying());
    // The stop fade is shorter than a frame, so the frame's last sample is already zero.
    EXPECT_EQ(frame().first, 0.0f);
    obj->setActive(true);  // playOnAwake plays again when enabled
    EXPECT_TRUE(source.isPlaying());
    engine.destroy(obj);
    frame();
    EXPECT_EQ(audio.mixer().liveSourceCount(), live - 1);
    EXPECT_EQ(frame().first, 0.0f);
}

TEST_F(SceneAudio, BrokenAndMissingClipsLoadAsSilenceWithOneErrorNamingEach) {
    frame();
    // Exactly two lines even after a frame has run: each failure is reported at load and not
    // repeated. The order follows the objects in the scene.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("sounds/bad.wav"), std::string::npos);
    EXPECT_NE(log.lines[1].find("sounds/none.wav: /: an existing audio file"), std::string::npos)
        << log.lines[1];
    EXPECT_FALSE(engine.find("Broken")->getComponent<AudioSource>()->isPlaying());
    EXPECT_FALSE(engine.find("Missing")->getComponent<AudioSource>()->isPlaying());
    EXPECT_FLOAT_EQ(frame().first, 0.5f);  // the rest of the scene sounds as usual
}

TEST_F(SceneAudio, PauseAndFocusNoticesHoldTheOutput) {
    frame();
    const double before = bell().time();
    engine.notifyApplicationFocus(false);
    // Two held frames in a row, so that a position creeping forward would show in the exact
    // comparison below.
    EXPECT_EQ(frame().first, 0.0f);
    EXPECT_EQ(frame().first, 0.0f);
    EXPECT_TRUE(bell().isPlaying());
    EXPECT_EQ(bell().time(), before);
    engine.notifyApplicationFocus(true);
    // Focus is back before the pause begins, so each notice is shown to hold the output by itself.
    engine.notifyApplicationPause(true);
    EXPECT_EQ(frame().first, 0.0f);
    engine.notifyApplicationPause(false);
    EXPECT_FLOAT_EQ(frame().first, 0.5f);
    // Of the four frames since `before`, two ran unfocused and one paused, which leaves 1/60 s.
    EXPECT_NEAR(bell().time(), before + 1.0 / 60, 1e-6);  // only the unpaused frame counted

    audio.pauseWhenUnfocused = false;  // a game that keeps playing in the background
    engine.notifyApplicationFocus(false);
    EXPECT_FLOAT_EQ(frame().first, 0.5f);
}

}  // namespace
}  // namespace eng::test
