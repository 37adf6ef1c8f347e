/*
 * Measures peak, RMS and gated loudness of interleaved samples in decibels: both overloads pass a
 * scale to one template, which collects mean power per 10 ms block, then averages only blocks
 * above a threshold.
 */
#include "engine/audio/loudness.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

double toDb(double v) {
    // The floor keeps log10 away from zero; 1e-10 is itself -200 dB, so the scale has no jump.
    return v > 1e-10 ? 20 * std::log10(v) : -200;
}
double fromDb(double db) {
    return std::pow(10.0, db / 20);
}

namespace {

template <class T>
LoudnessStats measure(std::span<const T> s, double scale, int channels, int sampleRate) {
    LoudnessStats r;
    if (channels < 1 || sampleRate < 1 || s.empty()) return r;
    const size_t frames = s.size() / size_t(channels);
    r.seconds = double(frames) / sampleRate;
    // At least one frame, since a zero step would never end the loop; 48000 Hz gives 480.
    const size_t block = std::max<size_t>(1, size_t(sampleRate) / 100);
    std::vector<double> power;
    double total = 0;
    for (size_t f0 = 0; f0 < frames; f0 += block) {
        size_t f1 = std::min(frames, f0 + block);
        double sum = 0;
        for (size_t i = f0 * channels; i < f1 * channels; ++i) {
            double v = double(s[i]) * scale;
            sum += v * v;
            r.peak = std::max(r.peak, std::fabs(v));
        }
        total += sum;
        // The last block may be short, so it divides by its own sample count.
        power.push_back(sum / double((f1 - f0) * channels));
    }
    r.peakDb = toDb(r.peak);
    r.rmsDb = toDb(std::sqrt(total / double(frames * channels)));
    auto gatedMean = [&](double threshold) {
        double sum = 0;
        int n = 0;
        for (double p : power)
            if (p > threshold) sum += p, ++n;
        return n ? sum / n : 0.0;
    };
    double absolute = gatedMean(std::pow(10.0, -50 / 10.0));
    // When no block passes the gate, loudnessDb keeps its default.
    if (absolute <= 0) return r;
    double relative = gatedMean(absolute * std::pow(10.0, -20 / 10.0));
    // These are powers, already squared, hence 10 rather than 20.
    r.loudnessDb = 10 * std::log10(relative);
    return r;
}

}  // namespace

LoudnessStats measureLoudness(std::span<const float> s, int channels, int sampleRate) {
    return measure(s, 1.0, channels, sampleRate);
}

LoudnessStats measureLoudness(std::span<const int16_t> s, int channels, int sampleRate) {
    return measure(s, 1.0 / 32768, channels, sampleRate);
}

}  // namespace eng
