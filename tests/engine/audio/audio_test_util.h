// Helpers for audio tests: small synthetic clips, a mixer with a headless output, and ways
// to read the mix by its samples.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/headless_audio_output.h"
#include "engine/core/log.h"
#include "tests/support/log_capture.h"

namespace eng::test {

/// A mono clip holding `value` in every frame: at any pitch and position it mixes to exactly
/// value x gain, so levels and lengths read straight off the output.
/// Clips hold 16-bit samples: each is within half a step of the float it was made from, and
/// 1.0 is held as 32767 / 32768, a whole step under. Level checks on mixed clips allow it.
constexpr float kPcmStep = 1.0f / 32768;

inline ClipRef constantClip(int frames, float value = 0.5f, int rate = kMixRate) {
    return AudioClip::fromSamples(std::vector<float>(size_t(frames), value), 1, rate, "constant");
}

/// A mono clip whose frame i holds i / frames: the output tells where playback is.
inline ClipRef rampClip(int frames, int rate = kMixRate) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) s[size_t(i)] = float(i) / float(frames);
    return AudioClip::fromSamples(std::move(s), 1, rate, "ramp");
}

inline ClipRef sineClip(double seconds, double hz, float amplitude, int rate = kMixRate) {
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * float(std::sin(2 * M_PI * hz * double(i) / rate));
    return AudioClip::fromSamples(std::move(s), 1, rate, "sine");
}

/// Interleaved stereo frames.
struct Mix {
    std::vector<float> s;
    int64_t frames() const { return int64_t(s.size() / 2); }
    float left(int64_t f) const { return s[size_t(2 * f)]; }
    float right(int64_t f) const { return s[size_t(2 * f + 1)]; }
    bool sounds(int64_t f) const {
        return std::fabs(left(f)) > 1e-6f || std::fabs(right(f)) > 1e-6f;
    }
    int64_t soundingFrames() const {
        int64_t n = 0;
        for (int64_t f = 0; f < frames(); ++f) n += sounds(f);
        return n;
    }
    int64_t firstSounding() const {
        for (int64_t f = 0; f < frames(); ++f)
            if (sounds(f)) return f;
        return -1;
    }
    bool silent() const { return soundingFrames() == 0; }
};

/// A mixer rendered by hand through the headless output.
class MixerFixture : public ::testing::Test {
protected:
    AudioMixer mixer;
    HeadlessAudioOutput output{mixer};

    /// Submits the frame's changes and renders `frames` frames.
    Mix run(int64_t frames) {
        output.renderFrames(frames);
        return {std::vector<float>(output.lastFrames().begin(), output.lastFrames().end())};
    }
    Mix runSeconds(double seconds) { return run(std::llround(seconds * kMixRate)); }

    SourceId source(ClipRef clip, float volume = 1) {
        SourceId id = mixer.createSource();
        mixer.setClip(id, std::move(clip));
        mixer.setVolume(id, volume);
        return id;
    }
};

/// Collects warnings and errors logged while it lives.
using LogCapture = ::test::LogCapture;

}  // namespace eng::test
