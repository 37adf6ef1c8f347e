// An audio clip: decoded, immutable samples shared by every source that plays it.
// Clips are decoded once, at load time, from WAV (PCM 8/16/24/32-bit or float) or Ogg Vorbis,
// mono or stereo, at the file's own sample rate; the mixer resamples while it plays.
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
    /// A clip from interleaved samples (1 or 2 channels, any positive sample rate).
    /// Throws Error when the channel count or rate is unusable.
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
    /// Interleaved samples, frames() * channels() of them, nominally in [-1, 1].
    const float* data() const { return samples_.data(); }
    std::span<const float> samples() const { return samples_; }

    /// Longest clip, in frames (6 hours at 48 kHz; playback positions are 32.32 fixed point
    /// inside the mixer); longer sample data is cut to it.
    static constexpr int64_t kMaxFrames = int64_t(1) << 30;

    /// Non-finite samples become 0. Throws Error for a channel count other than 1 or 2 or a
    /// rate below 1.
    AudioClip(std::vector<float> samples, int channels, int sampleRate, std::string name);

private:
    std::vector<float> samples_;
    int channels_ = 1;
    int sampleRate_ = 48000;
    int64_t frames_ = 0;
    std::string name_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace eng
