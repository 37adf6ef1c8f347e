// Decoding clips from WAV and Ogg Vorbis, and what bad files do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/loudness.h"
#include "engine/audio/wav_writer.h"
#include "engine/core/error.h"
#include "tests/engine/audio/audio_test_util.h"
#include "tests/support/temp_dir.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// Builds a WAV file in memory so that a test controls the exact stored numbers. `samples` is
// interleaved. The integer formats do not clamp, so their values must stay within -1..1; only
// 32-bit float (format 3) carries larger ones. The samples start at byte 56 of the result.
std::vector<uint8_t> wavBytes(int format, int channels, int rate, int bits,
                              const std::vector<double>& samples) {
    std::vector<uint8_t> data;
    for (double v : samples) {
        if (format == 3 && bits == 32) {
            float f = float(v);
            uint8_t b[4];
            std::memcpy(b, &f, 4);
            data.insert(data.end(), b, b + 4);
        } else if (bits == 8) {
            // 8-bit WAV is unsigned with silence at 128: -1.0 is stored as 1 and 1.0 as 255.
            data.push_back(uint8_t(std::lround(v * 127 + 128)));
        } else {
            // Full scale is 2^(bits-1) - 1, so at 16 bits -1.0 becomes -32767, one short of the
            // lowest value. The shift is 64-bit because 1 << 31 does not fit an int.
            int64_t x = std::llround(v * double((int64_t(1) << (bits - 1)) - 1));
            for (int k = 0; k < bits / 8; ++k) data.push_back(uint8_t(x >> (8 * k)));
        }
    }
    auto u32 = [](std::vector<uint8_t>& b, uint32_t v) {
        for (int k = 0; k < 4; ++k) b.push_back(uint8_t(v >> (8 * k)));
    };
    auto u16 = [](std::vector<uint8_t>& b, uint32_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    std::vector<uint8_t> f = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8 bytes: 36 covers "WAVE" (4), the format chunk (24) and
    // the data chunk's header (8), and 12 covers the junk chunk with its pad byte.
    u32(f, uint32_t(36 + data.size() + 12));
    for (char c : std::string("WAVE")) f.push_back(uint8_t(c));
    // A chunk the decoder must step over, with an odd size and its pad byte.
    for (char c : std::string("junk")) f.push_back(uint8_t(c));
    // The size says 3 although four bytes follow, since a pad byte is not counted. A decoder
    // stepping by the size alone would land one byte before "fmt ".
    u32(f, 3);
    f.insert(f.end(), {1, 2, 3, 0});
    for (char c : std::string("fmt ")) f.push_back(uint8_t(c));
    u32(f, 16);
    u16(f, uint32_t(format));
    u16(f, uint32_t(channels));
    u32(f, uint32_t(rate));
    u32(f, uint32_t(rate * channels * bits / 8));
    u16(f, uint32_t(channels * bits / 8));
    u16(f, uint32_t(bits));
    for (char c : std::string("data")) f.push_back(uint8_t(c));
    u32(f, uint32_t(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    return f;
}

TEST(AudioClip, DecodesWavOfEveryUsualKind) {
    struct Case {
        int format, channels, rate, bits;
        float tolerance;
    };
    const std::vector<double> samples = {0.0, 0.5, -0.5, 0.25, -1.0, 0.999};
    // Clips hold 16 bits: 24-bit, 32-bit and float files are within half a step (1/65536).
    const float halfStep = 1.0f / 65536;
    // 16 bits need more than half a step: -1.0 is stored as -32767 and reads back a whole step
    // (about 3e-5) off. At 8 bits it is off by 1/128, about 0.008.
    for (Case c : {Case{1, 1, 22050, 8, 0.01f}, Case{1, 2, 44100, 16, 1e-4f},
                   Case{1, 1, 48000, 24, halfStep}, Case{1, 2, 48000, 32, halfStep},
                   Case{3, 1, 11025, 32, halfStep}}) {
        SCOPED_TRACE(c.bits);
        auto clip =
            AudioClip::decode(wavBytes(c.format, c.channels, c.rate, c.bits, samples), "t.wav");
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sampleRate(), c.rate);
        EXPECT_EQ(clip->frames(), int64_t(samples.size()) / c.channels);
        EXPECT_DOUBLE_EQ(clip->lengthSeconds(), double(clip->frames()) / c.rate);
        // sample() counts interleaved samples, not frames, so the stereo clips of 3 frames are
        // read up to index 5.
        for (size_t i = 0; i < samples.size(); ++i)
            EXPECT_NEAR(clip->sample(int64_t(i)), samples[i], c.tolerance + 1e-7) << i;
    }
}

TEST(AudioClip, WavWriterRoundTrips) {
    const std::string path = (::test::uniqueTempPath("kc_audio_roundtrip") += ".wav").string();
    // 1.5 is clamped to full scale: by the writer in PCM, by the clip's 16 bits in float.
    std::vector<float> s = {0, 0.5f, -0.5f, 1.5f, 0.25f, -0.25f};
    for (auto format : {WavWriter::Format::Pcm16, WavWriter::Format::Float32}) {
        WavWriter::writeFile(path, s.data(), 3, 2, 48000, format);
        auto clip = AudioClip::load(path);
        ASSERT_EQ(clip->frames(), 3);
        ASSERT_EQ(clip->channels(), 2);
        // Sample 3 is the right side of the second frame, the 1.5. It reads 32767/32768, about
        // 3e-5 under 1.
        EXPECT_NEAR(clip->sample(3), 1.0f, 1e-4f);
        EXPECT_NEAR(clip->sample(2), -0.5f, 1e-4f);
    }
    fs::remove(path);
}

TEST(AudioClip, SixteenBitSamplesRoundAndClampAtFullScale) {
    // Values past full scale must clamp, not wrap to the other sign (a loud click).
    struct Case {
        int format, bits;
        std::vector<double> in;
        std::vector<int16_t> out;
    };
    const double nan = std::nan("");
    // In the float row half a step becomes 1, so halves round away from zero, and NaN and infinity
    // become silence. At 24 bits 3.75 steps are stored as 960, and 960 / 256 rounds to 4 where
    // dropping the low byte would give 3. 1.0 would round to 32768, so it is held at 32767.
    for (const Case& c : {Case{3,
                               32,
                               {1.5, -1.5, 1.0, -1.0, 0.5 / 32768, -1.5 / 32768, nan, -INFINITY},
                               {32767, -32768, 32767, -32768, 1, -2, 0, 0}},
                          Case{1, 24, {1.0, -1.0, 0.5, 3.75 / 32768}, {32767, -32768, 16384, 4}},
                          Case{1, 32, {1.0, -1.0, -0.25}, {32767, -32768, -8192}}}) {
        SCOPED_TRACE(c.bits);
        auto clip = AudioClip::decode(wavBytes(c.format, 1, 48000, c.bits, c.in), "t.wav");
        EXPECT_EQ(std::vector<int16_t>(clip->samples().begin(), clip->samples().end()), c.out);
    }
    auto made = AudioClip::fromSamples({2.0f, -2.0f, 0.25f, NAN}, 1, 48000, "made");
    EXPECT_EQ(std::vector<int16_t>(made->samples().begin(), made->samples().end()),
              (std::vector<int16_t>{32767, -32768, 8192, 0}));
    // Floats are the 16-bit values over 32768: positive full scale reads just under 1, negative
    // exactly -1. The division is exact, so plain equality works.
    EXPECT_EQ(made->floatSamples(), (std::vector<float>{32767 / 32768.0f, -1, 0.25f, 0}));
}

TEST(AudioClip, DecodesOggVorbis) {
    if (!KC_HAVE_AUDIO_CONTENT) GTEST_SKIP() << "built without the audio content";

    auto clip = AudioClip::load(KC_AUDIO_CONTENT_DIR "/sounds/ding.ogg");
    EXPECT_EQ(clip->sampleRate(), 48000);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_NEAR(clip->lengthSeconds(), 1.5, 1e-3);
    // A clip of zeros could have the right length too; the linear peak shows that sound was
    // decoded.
    auto m = measureLoudness(clip->samples(), 1, 48000);
    EXPECT_GT(m.peak, 0.1);
}

TEST(AudioClip, BadFilesAreDataErrorsNamingTheFile) {
    if (!KC_HAVE_AUDIO_CONTENT) GTEST_SKIP() << "built without the audio content";

    const fs::path dir = ::test::uniqueTempPath("kc_audio_bad");
    fs::create_directories(dir);
    // Returns the path so that a case can create its file inside the list below. The stream is a
    // temporary, closed when its statement ends, so the file is complete before anyone loads it.
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string p = (dir / name).string();
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p;
    };
    std::ifstream oggIn(KC_AUDIO_CONTENT_DIR "/sounds/ding.ogg", std::ios::binary);
    std::vector<uint8_t> ogg((std::istreambuf_iterator<char>(oggIn)),
                             std::istreambuf_iterator<char>());
    std::vector<uint8_t> wav = wavBytes(1, 1, 48000, 16, std::vector<double>(1000, 0.1));
    std::vector<uint8_t> sixChannels = wavBytes(1, 6, 48000, 16, std::vector<double>(60, 0.1));

    struct Case {
        std::string path, expected;
    };
    // With 56 bytes ahead of the samples, the 500 bytes of cut.wav hold 444 of 2000 data bytes,
    // while the 30 bytes of header.wav end inside the format chunk's own header. The 60 bytes of
    // headers.ogg stop before the Vorbis headers are complete. missing.ogg is never written.
    std::vector<Case> cases = {
        {(dir / "missing.ogg").string(), "an existing, readable audio file"},
        {write("empty.wav", {}), "a WAV (RIFF/WAVE) or Ogg Vorbis file"},
        {write("text.ogg", {'h', 'e', 'l', 'l', 'o'}), "a WAV (RIFF/WAVE) or Ogg Vorbis file"},
        {write("cut.wav", std::vector<uint8_t>(wav.begin(), wav.begin() + 500)), "file cut short"},
        {write("header.wav", std::vector<uint8_t>(wav.begin(), wav.begin() + 30)),
         "a format chunk"},
        {write("six.wav", sixChannels), "mono or stereo"},
        {write("cut.ogg", std::vector<uint8_t>(ogg.begin(), ogg.begin() + ogg.size() / 2)),
         "file cut short"},
        {write("headers.ogg", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 60)),
         "Ogg Vorbis headers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            (void)AudioClip::load(c.path);
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), c.path);
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
        }
    }

    // Through the mixer: one logged error naming the file, an empty clip, silence, no crash.
    LogCapture log;
    AudioMixer mixer;
    HeadlessAudioOutput out(mixer);
    // Unlike AudioClip::load, loadClip must not throw for these files: the caller gets an empty
    // clip that can be set and played as usual.
    for (const Case& c : cases) {
        ClipRef clip = mixer.loadClip(c.path);
        EXPECT_TRUE(clip->empty());
        SourceId s = mixer.createSource();
        mixer.setClip(s, clip);
        mixer.play(s);
    }
    out.renderFrames(4800);
    for (float v : out.lastFrames()) ASSERT_EQ(v, 0.0f);
    // Checked first so that log.lines[i] exists in the loop. It also shows that playing an empty
    // clip logs nothing further.
    ASSERT_EQ(log.lines.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_NE(log.lines[i].find(cases[i].path), std::string::npos);
    fs::remove_all(dir);
}

TEST(AudioClip, LoadingAPathTwiceSharesTheClip) {
    if (!KC_HAVE_AUDIO_CONTENT) GTEST_SKIP() << "built without the audio content";

    AudioMixer mixer;
    ClipRef a = mixer.loadClip(KC_AUDIO_CONTENT_DIR "/sounds/click.ogg");
    ClipRef b = mixer.loadClip(KC_AUDIO_CONTENT_DIR "/sounds/click.ogg");
    EXPECT_EQ(a, b);
    // A failed load gives an empty clip, and two of those might compare equal as well; this shows
    // that the file was really decoded.
    EXPECT_FALSE(a->empty());
}

}  // namespace
}  // namespace eng::test
