// Level measurement shared by the content tool, the tests and play-testers' tools.
// Loudness here is a gated RMS level in dBFS: the mean power of 10 ms blocks, leaving out
// blocks below -50 dBFS and then blocks more than 20 dB under the mean of the rest, so that
// silences and long decaying tails do not drag a clip's level down.
#pragma once

#include <cstdint>
#include <span>

namespace eng {

struct LoudnessStats {
    double loudnessDb = -200;  ///< gated RMS, dBFS (-200 for silence)
    double rmsDb = -200;       ///< plain RMS over the whole signal, dBFS
    double peak = 0;           ///< largest absolute sample value
    double peakDb = -200;
    double seconds = 0;
};

/// Measures interleaved samples of `channels` channels at `sampleRate`.
LoudnessStats measureLoudness(std::span<const float> samples, int channels, int sampleRate);
/// The same for a clip's 16-bit samples (v / 32768), measured in place: no float copy.
LoudnessStats measureLoudness(std::span<const int16_t> samples, int channels, int sampleRate);

/// 20 log10(v), or -200 for 0.
double toDb(double linear);
double fromDb(double db);

}  // namespace eng
