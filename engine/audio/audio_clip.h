// An audio clip: decoded, immutable samples shared by every source that plays it.
// Clips are decoded once, at load time, from WAV (PCM 8/16/24/32-bit or float) or Ogg Vorbis,
// mono or stereo, at the file's own sample rate; the mixer resamples while it plays.
// Samples are kept as 16-bit integers: half the memory of floats, and as much as a listener
// hears; the value v stands for v / 32768.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    /// Reads and decodes a file. Throws DataError naming the file when it is missing,
    /// truncated, not audio, or has more than two channels. `name` (default: the path) names
    /// the clip and the file in errors, e.g. the content-relative path that data uses.
    [[nodiscard]] static std::shared_ptr<const AudioClip> load(const std::string& path,
                                                               const std::string& name = {});
    /// Decodes WAV or Ogg Vorbis bytes; `name` is used in errors and as the clip's name.
    [[nodiscard]] static std::shared_ptr<const AudioClip> decode(std::span<const uint8_t> bytes,
                                                                 const std::string& name);
    /// A clip from interleaved samples (1 or 2 channels, any positive sample rate), clamped to
    /// [-1, 1] and rounded to 16 bits. Throws Error when the channel count or rate is unusable.
    [[nodiscard]] static std::shared_ptr<const AudioClip> fromSamples(std::vector<float> samples,
                                                                      int channels, int sampleRate,
                                                                      std::string name);
    /// A clip with no samples: it plays nothing. Stands in for a clip that failed to load.
    [[nodiscard]] static std::shared_ptr<const AudioClip> makeEmpty(std::string name);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    /// Sample frames (one sample per channel each).
    int64_t frames() const { return frames_; }
    double lengthSeconds() const { return double(frames_) / sampleRate_; }
    bool empty() const { return frames_ == 0; }
    /// Interleaved 16-bit samples, frames() * channels() of them; kSampleScale makes them
    /// floats in [-1, 1).
    const int16_t* data() const { return samples_.data(); }
    std::span<const int16_t> samples() const { return samples_; }
    /// Interleaved sample i as a float, converted exactly as the mixer converts it.
    float sample(int64_t i) const { return float(samples_[size_t(i)]) * kSampleScale; }
    /// A float copy of every sample, for tools that process a clip as floats.
    std::vector<float> floatSamples() const;

    static constexpr float kSampleScale = 1.0f / 32768;
    /// A float sample as a 16-bit one: rounded, clamped to full scale; NaN becomes 0.
    static int16_t toPcm(float v);

    /// Longest clip, in frames (6 hours at 48 kHz; playback positions are 32.32 fixed point
    /// inside the mixer); longer sample data is cut to it.
    static constexpr int64_t kMaxFrames = int64_t(1) << 30;

    /// Throws Error for a channel count other than 1 or 2 or a rate below 1.
    AudioClip(std::vector<int16_t> samples, int channels, int sampleRate, std::string name);

private:
    std::vector<int16_t> samples_;
    int channels_ = 1;
    int sampleRate_ = 48000;
    int64_t frames_ = 0;
    std::string name_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace eng
