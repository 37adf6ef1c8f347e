// The headless output: mixing in step with the frames, and the WAV of a run.
#include <filesystem>

#include "engine/audio/loudness.h"
#include "tests/engine/audio/audio_test_util.h"
#include "tests/support/temp_dir.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

TEST(HeadlessAudioOutput, RendersEachFramesTimeCarryingTheFraction) {
    AudioMixer mixer;
    HeadlessAudioOutput out(mixer);
    for (int i = 0; i < 60; ++i) out.update(1.0 / 60);
    EXPECT_EQ(out.framesRendered(), 48000);
    for (int i = 0; i < 7; ++i) out.update(1.0 / 7);  // 6857.14... frames each
    EXPECT_EQ(out.framesRendered(), 96000);
    out.update(-1);
    out.update(std::nan(""));
    EXPECT_EQ(out.framesRendered(), 96000);
    EXPECT_STREQ(out.name(), "silent");
}

TEST(HeadlessAudioOutput, SilentRunsStillEndClips) {
    // Without a device the sources must still finish, or sound instances would never end.
    AudioMixer mixer;
    HeadlessAudioOutput out(mixer);
    SourceId s = mixer.createSource();
    mixer.setClip(s, constantClip(4800));
    mixer.play(s, 0.05);
    for (int i = 0; i < 8; ++i) out.update(1.0 / 60);
    EXPECT_TRUE(mixer.isPlaying(s));
    for (int i = 0; i < 2; ++i) out.update(1.0 / 60);
    EXPECT_FALSE(mixer.isPlaying(s));
}

TEST(HeadlessAudioOutput, AudioOutWritesAWavWhoseLoudnessMatchesTheMix) {
    const std::string path = (::test::uniqueTempPath("kc_audio_out") += ".wav").string();
    {
        AudioMixer mixer;
        HeadlessAudioOutput out(mixer, path);
        EXPECT_STREQ(out.name(), "headless");
        SourceId tone = mixer.createSource();
        mixer.setClip(tone, sineClip(1.0, 440, 0.5f));
        mixer.play(tone, 0.5);
        for (int i = 0; i < 120; ++i) out.update(1.0 / 60);  // 2 s: silence, tone, silence
    }
    ClipRef run = AudioClip::load(path);
    EXPECT_EQ(run->channels(), 2);
    EXPECT_EQ(run->sampleRate(), kMixRate);
    EXPECT_EQ(run->frames(), 2 * kMixRate);
    LoudnessStats m = measureLoudness(run->samples(), 2, kMixRate);
    EXPECT_NEAR(m.loudnessDb, toDb(0.5 / std::sqrt(2.0)),
                0.1);  // a sine's RMS; the gate drops the silence
    EXPECT_NEAR(m.peak, 0.5, 0.01);
    // The tone sits where it was played: from 0.5 s to 1.5 s.
    auto rmsOf = [&](double from, double to) {
        auto s =
            run->samples().subspan(size_t(from * kMixRate) * 2, size_t((to - from) * kMixRate) * 2);
        return measureLoudness(s, 2, kMixRate).rmsDb;
    };
    EXPECT_LT(rmsOf(0, 0.5), -100);
    EXPECT_NEAR(rmsOf(0.5, 1.5), -9.03, 0.1);
    EXPECT_LT(rmsOf(1.5, 2), -100);
    fs::remove(path);
}

TEST(HeadlessAudioOutput, UnwritablePathLogsOnceAndRunsSilent) {
    LogCapture log;
    AudioMixer mixer;
    HeadlessAudioOutput out(mixer, "/nonexistent-folder/run.wav");
    out.update(0.1);
    EXPECT_FALSE(out.audible());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("/nonexistent-folder/run.wav"), std::string::npos);
}

}  // namespace
}  // namespace eng::test
