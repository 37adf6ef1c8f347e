// A headless run of the test build list writes what it sounded like.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/headless_audio_output.h"
#include "engine/audio/loudness.h"
#include "engine/core/log.h"
#include "engine/headless/runner.h"
#include "tests/support/temp_dir.h"

TEST(AudioOut, TheTestSceneBellIsInTheWrittenMix) {
    auto dir = ::test::uniqueTempPath("kc-audio-out");
    std::filesystem::create_directories(dir);
    std::string wav = (dir / "run.wav").string();
    {
        eng::AudioService audio;
        eng::Engine engine;
        engine.addSystem(&audio);
        audio.setOutput(std::make_unique<eng::HeadlessAudioOutput>(audio.mixer(), wav));
        eng::RunOptions o;
        o.contentRoots = {KC_BUILD_CONTENT, KC_SOURCE_CONTENT};
        o.prefsPath = (dir / "prefs.json").string();
        o.seconds = 2;
        eng::setLogToStderr(false);
        eng::HeadlessRunner runner(engine, o);
        EXPECT_EQ(runner.run(), eng::RunOk) << runner.error();
        eng::setLogToStderr(true);
        engine.scenes.unloadAll();
    }
    eng::ClipRef clip = eng::AudioClip::load(wav, "run.wav");
    EXPECT_NEAR(clip->lengthSeconds(), 2.0, 0.05);
    auto stats = eng::measureLoudness(clip->samples(), clip->channels(), clip->sampleRate());
    EXPECT_GT(stats.loudnessDb, -40);  // the bell, not silence
    EXPECT_LT(stats.peakDb, -1);       // and no clipping
    std::filesystem::remove_all(dir);
}
