// A headless run of the test build list writes what it sounded like.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/loudness.h"
#include "tests/app/app_run.h"

TEST(AudioOut, TheTestSceneBellIsInTheWrittenMix) {
    auto wavDir = test::uniqueTempPath("kc-audio-out");
    std::filesystem::create_directories(wavDir);
    std::string wav = (wavDir / "run.wav").string();
    {
        test::AppRun app(wav);
        app.settings.buildList = "test_build.json";
        app.options.seconds = 2;
        test::LogCapture quiet(eng::LogLevel::Error);
        std::string error;
        EXPECT_EQ(app.run(error), eng::RunOk) << error;
        EXPECT_TRUE(quiet.lines.empty()) << quiet.lines.front();
        app.runtime.reset();  // the WAV file is complete once the output goes
    }
    eng::ClipRef clip = eng::AudioClip::load(wav, "run.wav");
    EXPECT_NEAR(clip->lengthSeconds(), 2.0, 0.05);
    auto stats = eng::measureLoudness(clip->samples(), clip->channels(), clip->sampleRate());
    EXPECT_GT(stats.loudnessDb, -40);  // the bell, not silence
    EXPECT_LT(stats.peakDb, -1);       // and no clipping
    std::filesystem::remove_all(wavDir);
}
