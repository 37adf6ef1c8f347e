// Renders recipes: oscillators (band-limited square and saw), white noise, envelopes and
// swept two-pole filters.
#include <algorithm>
#include <cmath>

#include "tools/soundgen/recipe.h"

namespace soundgen {
namespace {

constexpr double kTwoPi = 6.283185307179586;

/// Smooths the jump of a naive saw or square at phase 0 (polynomial band-limited step).
double polyBlep(double t, double dt) {
    // Here t is the phase in cycles and dt the phase step per sample. The correction is nonzero
    // only within one step of the wrap: it nears +1 just before it and is -1 at t = 0. For the saw
    // at phase 0 that turns -1 into 0, the middle of the jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

struct Biquad {
    enum Kind { Low, High, Band } kind;
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    // Replaces only the coefficients and leaves z1 and z2 alone, so a cutoff can move during a
    // sound without restarting the filter.
    void set(double fc, double q, double rate) {
        double w = kTwoPi * fc / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
        double a0 = 1 + alpha;
        if (kind == Low)
            b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
        else if (kind == High)
            b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
        else
            b0 = alpha, b1 = 0, b2 = -alpha;
        b0 /= a0, b1 /= a0, b2 /= a0;
        a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    }
    double run(double x) {  // transposed direct form II
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

struct FilterStage {
    Biquad f;
    double from, to, q;
};

// Moves by equal ratios in equal times, so both ends must be nonzero and of one sign: 880 to 440
// gives about 622 at x = 0.5.
double sweepExp(double from, double to, double x) {
    return from * std::pow(to / from, x);
}

void renderLayer(const Recipe& r, const Layer& l, double start, unsigned seed,
                 std::vector<float>& out) {
    const double rate = r.rate;
    const int64_t first = std::llround(start * rate);
    const double dur = l.dur > 0 ? l.dur : r.length - start;
    const int64_t n = std::min<int64_t>(std::llround(dur * rate), int64_t(out.size()) - first);
    if (n <= 0) return;
    std::vector<FilterStage> filters;
    if (l.highpass > 0)
        filters.push_back(
            {{Biquad::High}, l.highpass, l.highpassTo > 0 ? l.highpassTo : l.highpass, 0.7071});
    if (l.lowpass > 0)
        filters.push_back(
            {{Biquad::Low}, l.lowpass, l.lowpassTo > 0 ? l.lowpassTo : l.lowpass, 0.7071});
    if (l.bandpass > 0)  // twice: one two-pole band-pass is too broad to give noise a colour
        for (int k = 0; k < 2; ++k)
            filters.push_back(
                {{Biquad::Band}, l.bandpass, l.bandpassTo > 0 ? l.bandpassTo : l.bandpass, l.q});
    const double to = l.to > 0 ? l.to : l.freq;
    double phase = 0;
    // The multiplier spreads neighbouring seeds apart; zero is replaced because xorshift would
    // stay at zero forever.
    uint32_t noise = seed * 2654435761u + 12345u;
    if (noise == 0) noise = 1;
    for (int64_t i = 0; i < n; ++i) {
        const double t = i / rate, x = t / dur;
        double v = 0;
        if (l.wave == Wave::Noise) {
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;  // xorshift32
            v = noise / 2147483648.0 - 1;
        } else {
            const double f =
                l.sweep == Sweep::Exp ? sweepExp(l.freq, to, x) : l.freq + (to - l.freq) * x;
            const double dt = f / rate;
            switch (l.wave) {
                case Wave::Sine:
                    v = std::sin(kTwoPi * phase);
                    break;
                case Wave::Triangle:
                    // Runs from 1 at phase 0 to -1 at phase 0.5 and back, with no jump to smooth.
                    v = 4 * std::fabs(phase - 0.5) - 1;
                    break;
                case Wave::Saw:
                    v = 2 * phase - 1 - polyBlep(phase, dt);
                    break;
                case Wave::Square:
                    // The square also jumps at phase 0.5, so the second correction uses a phase
                    // shifted by half a cycle.
                    v = (phase < 0.5 ? 1 : -1) + polyBlep(phase, dt) -
                        polyBlep(std::fmod(phase + 0.5, 1.0), dt);
                    break;
                default:
                    break;
            }
            // Phase is summed step by step rather than computed as f * t, which keeps the wave
            // continuous while f sweeps.
            phase += dt;
            phase -= std::floor(phase);
        }
        for (auto& s : filters) {
            // Coefficients are refreshed every 16 samples to save trigonometry; i = 0 counts, so
            // they are set before the first run.
            if (i % 16 == 0) s.f.set(sweepExp(s.from, s.to, x), s.q, rate);
            v = s.f.run(v);
        }
        double env = l.attack > 0 ? std::min(1.0, t / l.attack) : 1.0;
        // Decay counts from the end of the attack: with decay 0.08 the level is about 0.37 at 0.08
        // s after it.
        if (l.decay > 0) env *= std::exp(-std::max(0.0, t - l.attack) / l.decay);
        if (l.release > 0) env *= std::clamp((dur - t) / l.release, 0.0, 1.0);
        // Adds to what is there, so overlapping layers and repeats mix; the sum is not clipped.
        out[size_t(first + i)] += float(v * env * l.gain);
    }
}

}  // namespace

std::vector<float> renderRecipe(const Recipe& r) {
    std::vector<float> out(size_t(std::llround(r.length * r.rate)), 0.0f);
    // One counter runs through all layers, so changing an earlier layer's repeat count also
    // changes the noise of later ones.
    unsigned layerSeed = r.seed;
    for (const Layer& l : r.layers) {
        for (int k = 0; k < l.repeat; ++k) {
            double start = l.at + k * l.every;
            if (start >= r.length) break;
            // Each repeat gets its own noise, so repeated ticks are alike but not identical.
            renderLayer(r, l, start, ++layerSeed, out);
        }
    }
    return out;
}

}  // namespace soundgen
