/*
 * Computes easing curves as pure functions without shared state. The blending ones turn x into a
 * weight and return start + (end - start) * weight, so weight 0 gives start and 1 gives end.
 */
#include "audio/interpolation.h"

#include <algorithm>
#include <cmath>

namespace kc::audio {

namespace {
float clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}
float hermiteCurve(float t) {
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

float Interpolation::Hermite(float x) {
    return hermiteCurve(clamp01(x));
}

float Interpolation::Hermite(float start, float end, float x) {
    return start + (end - start) * clamp01(hermiteCurve(clamp01(x)));
}

float Interpolation::Sinerp(float start, float end, float x) {
    // Only the weight is clamped, not x: 0.5 gives a weight of about 0.707, but past 1 the sine
    // falls again, and x = 2 is back at about start.
    return start + (end - start) * clamp01(std::sin(x * kPi * 0.5f));
}

float Interpolation::Coserp(float start, float end, float x) {
    return start + (end - start) * clamp01(1.0f - std::cos(x * kPi * 0.5f));
}

float Interpolation::Berp(float start, float end, float x) {
    const float t = clamp01(x);
    // Left unclamped so that it can pass 1 on the way. At t = 1 the power term is 0 and the last
    // factor 1, so the curve still lands on end.
    const float shape =
        (t + std::pow(1.0f - t, 2.2f) * std::sin(kPi * t * (0.2f + 2.5f * t * t * t))) *
        (1.0f + 1.2f * (1.0f - t));
    return start + (end - start) * shape;
}

float Interpolation::SmoothStep(float x, float min, float max) {
    // Without a width the division below has no answer: treat it as a plain step.
    if (max == min) return x >= max ? 1.0f : 0.0f;
    // min may be above max: the clamp gets its bounds in order and the signed division turns the
    // step round. With x 8, min 10 and max 0, t is -2 / -10 = 0.2.
    const float t = (std::clamp(x, std::min(min, max), std::max(min, max)) - min) / (max - min);
    return 3.0f * t * t - 2.0f * t * t * t;
}

float Interpolation::Lerp(float start, float end, float v) {
    return end * v + (1.0f - v) * start;
}

float Interpolation::Bounce(float x) {
    return std::fabs(std::sin(6.28f * (x + 1.0f) * (x + 1.0f)) * (1.0f - x));
}

float Interpolation::Clerp(float start, float end, float v) {
    const float d = end - start;
    // From 350 to 10, d is -340, so the way is 360 - 350 + 10 = 20 degrees up; v = 0.5 gives 360,
    // not 0.
    if (d < -180.0f) return start + (360.0f - start + end) * v;
    if (d > 180.0f) return start - (360.0f - end + start) * v;
    return start + d * v;
}

}  // namespace kc::audio
