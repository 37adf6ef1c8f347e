// The SDL device output, on SDL's dummy driver (it runs a real audio thread without a
// sound card), and the silent fallback when no device can be opened.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/audio/sdl/sdl_audio_output.h"
#include "tests/engine/audio/audio_test_util.h"

namespace eng::test {
namespace {

using namespace std::chrono_literals;

/// Runs frames of ~5 ms until `done`, or gives up after 30 seconds.
template <class F>
bool frameUntil(AudioOutput& out, F done) {
    // Only a safety net against a hang: a loaded machine or a sanitizer build is slow.
    auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until) {
        out.update(0.005);
        if (done()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

TEST(SdlAudioOutput, MixesOnTheDeviceThread) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioMixer mixer;
    std::string error;
    auto out = SdlAudioOutput::open(mixer, &error);
    ASSERT_NE(out, nullptr) << error;
    EXPECT_EQ(out->driver(), "dummy");
    SourceId s = mixer.createSource();
    mixer.setClip(s, constantClip(2400));
    mixer.play(s);
    EXPECT_TRUE(mixer.isPlaying(s));
    // Only the device's callbacks can finish the clip.
    EXPECT_TRUE(frameUntil(*out, [&] { return !mixer.isPlaying(s); }));
}

TEST(SdlAudioOutput, GameThreadChurnWhileTheDeviceMixes) {
    // Sources made, replayed, re-clipped and destroyed every frame while the device thread
    // mixes: nothing may crash, and clips dropped by the game must stay alive until the
    // renderer has let go of them.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioMixer mixer;
    auto out = SdlAudioOutput::open(mixer);
    ASSERT_NE(out, nullptr);
    std::vector<SourceId> live;
    int frame = 0;
    frameUntil(*out, [&] {
        for (int k = 0; k < 20; ++k) {
            SourceId s = mixer.createSource();
            mixer.setClip(s, constantClip(480 + 40 * k, 0.01f));
            mixer.setPitch(s, 0.5f + 0.1f * float(k));
            mixer.play(s, k % 3 == 0 ? 0.01 : 0);
            live.push_back(s);
        }
        for (size_t i = 0; i < live.size(); i += 3)
            mixer.setClip(live[i], constantClip(960, 0.01f));
        while (live.size() > 200) {
            mixer.destroySource(live.front());
            live.erase(live.begin());
        }
        return ++frame >= 150;
    });
    EXPECT_GE(frame, 150);
}

TEST(SdlAudioOutput, NoDeviceMeansOneLineAndSilence) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    LogCapture log;
    AudioMixer mixer;
    std::unique_ptr<AudioOutput> out = openDesktopAudioOutput(mixer);
    EXPECT_STREQ(out->name(), "silent");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("sound is off"), std::string::npos);
    SourceId s = mixer.createSource();
    mixer.setClip(s, constantClip(2400));
    mixer.play(s);
    for (int i = 0; i < 4; ++i) out->update(1.0 / 60);
    EXPECT_FALSE(mixer.isPlaying(s));  // the game goes on: sounds still end
    unsetenv("SDL_AUDIODRIVER");
}

/// What is written to file descriptor 2 while it lives (libraries print there directly).
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = dup(2);
        dup2(fileno(file_), 2);
    }
    ~StderrCapture() {
        restore();
        std::fclose(file_);
    }
    std::string text() {
        restore();
        std::string s;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;) s += char(c);
        return s;
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    std::FILE* file_;
    int saved_;
};

TEST(SdlAudioOutput, AlsaPrintsNothingOfItsOwnWhenItHasNoDevice) {
    // A card no machine has: alsa-lib's default device then fails the way it does on a
    // machine without a sound card. Where a sound server is the default device, it may open
    // instead; either way only the log may speak.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CARD", "kc_no_such_card", 1);
    StderrCapture err;
    {
        LogCapture log(LogLevel::Message);
        AudioMixer mixer;
        std::unique_ptr<AudioOutput> out = openDesktopAudioOutput(mixer);
        EXPECT_EQ(log.lines.size(), 1u);
    }
    const std::string printed = err.text();
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    unsetenv("ALSA_CARD");
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace eng::test
