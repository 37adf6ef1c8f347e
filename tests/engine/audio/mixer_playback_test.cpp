// Sources as heard in the mix: length and pitch, loops, delays, playback position, stop,
// pause, stale handles and bad values.
#include <limits>

#include "tests/engine/audio/audio_test_util.h"

namespace eng::test {
namespace {

using Playback = MixerFixture;

struct PitchCase {
    float pitch;
    int64_t expectedFrames;
};

TEST_F(Playback, ClipPlaysItsLengthDividedByPitch) {
    // 0.1 s clip: 4800 frames at pitch 1, half as long at 2, twice as long at 0.5.
    for (PitchCase c :
         {PitchCase{1, 4800}, PitchCase{2, 2400}, PitchCase{0.5f, 9600}, PitchCase{3, 1600}}) {
        SCOPED_TRACE(c.pitch);
        SourceId s = source(constantClip(4800));
        mixer.setPitch(s, c.pitch);
        mixer.play(s);
        Mix m = run(c.expectedFrames - 8);
        EXPECT_TRUE(mixer.isPlaying(s));
        Mix rest = run(20000);
        m.s.insert(m.s.end(), rest.s.begin(), rest.s.end());
        EXPECT_NEAR(m.soundingFrames(), c.expectedFrames, 2);
        EXPECT_EQ(m.firstSounding(), 0);
        EXPECT_FALSE(mixer.isPlaying(s));
        mixer.destroySource(s);
    }
}

TEST_F(Playback, PitchOneReproducesTheClipSampleForSample) {
    ClipRef clip = rampClip(3000);
    SourceId s = source(clip);
    mixer.play(s);
    Mix m = run(3000);
    for (int64_t f = 0; f < 3000; ++f) {
        ASSERT_EQ(m.left(f), clip->sample(f)) << f;
        ASSERT_EQ(m.right(f), clip->sample(f)) << f;
    }
}

TEST_F(Playback, PitchChangesAreSmooth) {
    // A sine swept in pitch must stay continuous: no step between neighbouring samples larger
    // than the fastest the swept sine can move.
    SourceId s = source(sineClip(2, 200, 0.5f));
    mixer.play(s);
    float prev = 0, worst = 0;
    for (float pitch : {1.0f, 4.0f, 0.3f, 5.0f, 0.0f, 1.0f}) {
        mixer.setPitch(s, pitch);
        Mix m = run(2400);
        for (int64_t f = 0; f < m.frames(); ++f) {
            worst = std::max(worst, std::fabs(m.left(f) - prev));
            prev = m.left(f);
        }
    }
    // At pitch 5 a 200 Hz sine of amplitude 0.5 moves at most 2 pi 1000 0.5 / 48000 = 0.065.
    EXPECT_LT(worst, 0.07f);
}

TEST_F(Playback, LoopWrapsAroundAndKeepsPlaying) {
    ClipRef clip = rampClip(1000);
    SourceId s = source(clip);
    mixer.setLoop(s, true);
    mixer.play(s);
    Mix m = run(3500);
    for (int64_t f = 0; f < 3500; ++f) ASSERT_EQ(m.left(f), clip->sample(f % 1000)) << f;
    EXPECT_TRUE(mixer.isPlaying(s));
    EXPECT_NEAR(mixer.time(s), 500.0 / kMixRate, 1e-9);
}

TEST_F(Playback, DelayedStartCountsAsPlayingAndSoundsOnlyAfterIt) {
    SourceId s = source(constantClip(4800));
    mixer.play(s, 0.25);
    EXPECT_TRUE(mixer.isPlaying(s));  // at once, before anything was rendered
    Mix during = runSeconds(0.2);
    EXPECT_TRUE(during.silent());
    EXPECT_TRUE(mixer.isPlaying(s));
    EXPECT_EQ(mixer.time(s), 0.0);
    Mix after = runSeconds(0.2);
    EXPECT_EQ(after.firstSounding(), std::llround(0.05 * kMixRate));  // sample-exact start
    EXPECT_EQ(after.soundingFrames(), 4800);
    EXPECT_FALSE(mixer.isPlaying(s));

    // Stopped during its delay, it never sounds.
    mixer.play(s, 0.1);
    run(100);
    mixer.stop(s);
    EXPECT_FALSE(mixer.isPlaying(s));
    EXPECT_TRUE(runSeconds(0.3).silent());
}

TEST_F(Playback, PlaybackPositionReadAndWrite) {
    // Clip at 44.1 kHz: positions are in seconds whatever the clip's rate.
    ClipRef clip = rampClip(44100, 44100);
    SourceId s = source(clip);
    mixer.play(s);
    EXPECT_EQ(mixer.time(s), 0.0);
    run(12000);
    EXPECT_NEAR(mixer.time(s), 0.25, 1e-9);

    mixer.setTime(s, 0.5);
    EXPECT_EQ(mixer.time(s), 0.5);  // reads back before the renderer has it
    Mix m = run(1);
    EXPECT_NEAR(m.left(0), 0.5f, 1e-6f);
    EXPECT_NEAR(mixer.time(s), 0.5 + 1.0 / kMixRate, 1e-9);

    // Set while stopped: the next play starts there; stop and natural ends go back to 0.
    mixer.stop(s);
    EXPECT_EQ(mixer.time(s), 0.0);
    mixer.setTime(s, 0.75);
    EXPECT_EQ(mixer.time(s), 0.75);
    mixer.play(s);
    EXPECT_NEAR(run(1).left(0), 0.75f, 1e-6f);

    // Beyond the end: held at the end (ends at once); looping wraps.
    mixer.setTime(s, 7.0);
    run(10);
    EXPECT_FALSE(mixer.isPlaying(s));
    EXPECT_EQ(mixer.time(s), 0.0);
    mixer.setLoop(s, true);
    mixer.setTime(s, 2.25);
    EXPECT_NEAR(mixer.time(s), 0.25, 1e-9);
}

TEST_F(Playback, StopFadesToSilenceWithinABlockAndStaysSilent) {
    SourceId s = source(constantClip(48000));
    mixer.setLoop(s, true);
    mixer.play(s);
    run(1000);
    mixer.stop(s);
    EXPECT_FALSE(mixer.isPlaying(s));
    Mix m = run(4800);
    EXPECT_LE(m.soundingFrames(), 256);
    for (int64_t f = 1; f < m.frames(); ++f)
        ASSERT_LE(std::fabs(m.left(f)), std::fabs(m.left(f - 1)) + 1e-6f);
    EXPECT_TRUE(run(4800).silent());
    EXPECT_EQ(mixer.time(s), 0.0);
}

TEST_F(Playback, PauseHoldsEverythingAndResumesWhereItWas) {
    // Application pause and lost focus both come here.
    ClipRef clip = rampClip(48000);
    SourceId playing = source(clip);
    SourceId delayed = source(constantClip(4800));
    mixer.play(playing);
    mixer.play(delayed, 0.1);
    run(2400);
    mixer.setPaused(true);
    EXPECT_TRUE(runSeconds(1).silent());
    EXPECT_TRUE(mixer.isPlaying(playing));
    EXPECT_TRUE(mixer.isPlaying(delayed));
    EXPECT_NEAR(mixer.time(playing), 0.05, 1e-9);
    mixer.setPaused(false);
    Mix m = run(4800);
    EXPECT_NEAR(m.left(0), clip->sample(2400), 1e-6f);  // the ramp goes on, the delay too:
    EXPECT_NEAR(m.left(2400), clip->sample(4800) + 0.5f, 1e-6f);
}

TEST_F(Playback, StaleHandlesAreHarmless) {
    SourceId old = source(constantClip(4800));
    mixer.destroySource(old);
    SourceId fresh = source(constantClip(4800, 0.25f));  // takes the same slot
    EXPECT_EQ(fresh.index, old.index);
    EXPECT_FALSE(mixer.isValid(old));
    mixer.play(old);
    mixer.setVolume(old, 5);
    mixer.setTime(old, 0.05);
    EXPECT_FALSE(mixer.isPlaying(old));
    EXPECT_FALSE(mixer.isPlaying(fresh));
    EXPECT_TRUE(run(480).silent());
    mixer.play(fresh);
    EXPECT_FLOAT_EQ(run(1).left(0), 0.25f);
    mixer.destroySource(old);  // a second destroy through the stale copy does nothing
    EXPECT_TRUE(mixer.isPlaying(fresh));
}

TEST_F(Playback, MissingOrEmptyClipPlaysNothingAndEnds) {
    SourceId none = mixer.createSource();
    SourceId empty = source(AudioClip::makeEmpty("gone.ogg"));
    mixer.play(none);
    mixer.play(empty, 0.01);
    EXPECT_TRUE(mixer.isPlaying(empty));  // like any sound, from the request on
    EXPECT_TRUE(run(960).silent());
    EXPECT_FALSE(mixer.isPlaying(none));
    EXPECT_FALSE(mixer.isPlaying(empty));
}

TEST_F(Playback, BadValuesNeverStickAVoice) {
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    // Pitch 0 holds the position in silence and keeps playing; pitch 1 carries on from there.
    ClipRef clip = rampClip(48000);
    SourceId s = source(clip);
    mixer.play(s);
    run(4800);
    mixer.setPitch(s, 0);
    run(256);  // the ramp down to rest
    double held = mixer.time(s);
    EXPECT_TRUE(run(4800).silent());
    EXPECT_TRUE(mixer.isPlaying(s));
    EXPECT_EQ(mixer.time(s), held);
    mixer.setPitch(s, -2);  // negative counts as 0
    EXPECT_EQ(mixer.settings(s).pitch, 0.0f);
    mixer.setPitch(s, 1);
    run(256);
    EXPECT_GT(mixer.time(s), held);

    // NaN and infinities are ignored, one warning per operation.
    mixer.setPitch(s, nan);
    mixer.setPitch(s, inf);
    mixer.setVolume(s, nan);
    EXPECT_EQ(mixer.settings(s).pitch, 1.0f);
    EXPECT_EQ(mixer.settings(s).volume, 1.0f);
    mixer.setPitch(s, 100);  // clamped to the highest pitch
    EXPECT_EQ(mixer.settings(s).pitch, kMaxPitch);

    // A NaN delay starts at once; one far in the future is cut to an hour, counts as
    // playing and is cancelled by stop.
    SourceId d = source(constantClip(480));
    mixer.play(d, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(run(10).firstSounding(), 0);
    mixer.play(d, 1e12);
    runSeconds(1);
    EXPECT_TRUE(mixer.isPlaying(d));
    mixer.stop(d);
    EXPECT_FALSE(mixer.isPlaying(d));
    mixer.play(d, inf);
    EXPECT_TRUE(mixer.isPlaying(d));

    EXPECT_EQ(log.lines.size(),
              5u);  // setPitch NaN, negative pitch, setVolume, NaN delay, long delay
    for (const auto& line : log.lines)
        EXPECT_NE(line.find("AudioMixer::"), std::string::npos) << line;
}

TEST_F(Playback, VoiceLimitKeepsTheMostImportantAndLetsTheRestRunSilently) {
    SourceId a = source(constantClip(48000, 0.1f));
    SourceId b = source(constantClip(48000, 0.2f));
    SourceId c = source(constantClip(48000, 0.4f));
    mixer.setPriority(a, 10);
    mixer.setPriority(b, 200);
    mixer.setPriority(c, 50);
    for (SourceId s : {a, b, c}) mixer.play(s);
    EXPECT_NEAR(run(1).left(0), 0.7f, 1e-6f + kPcmStep);  // no limit by default
    mixer.setVoiceLimit(2);
    run(512);
    EXPECT_NEAR(run(1).left(0), 0.5f, 1e-6f + kPcmStep);  // b, the least important, is culled
    EXPECT_TRUE(mixer.isPlaying(b));
    EXPECT_NEAR(mixer.time(b), mixer.time(a), 1e-9);  // and keeps time
    mixer.setVoiceLimit(0);
    run(512);
    EXPECT_NEAR(run(1).left(0), 0.7f, 1e-6f + kPcmStep);
}

}  // namespace
}  // namespace eng::test
