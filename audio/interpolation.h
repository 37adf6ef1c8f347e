// Easing curves over a parameter from 0 to 1. Angles in degrees. Only the sound fades use one
// of them (Hermite); the rest are kept for game code that eases values by hand.
#pragma once

namespace kc::audio {

struct Interpolation {
    /// pi in single precision, as every curve below uses it.
    static constexpr float kPi = 3.1415927f;

    /// h(t) = t² (3 − 2t) of x clamped to [0, 1]: smooth start and end.
    static float Hermite(float x);
    /// start + (end − start) × Hermite(x).
    static float Hermite(float start, float end, float x);
    /// Eases out: fast start, slow end (a quarter sine).
    static float Sinerp(float start, float end, float x);
    /// Eases in: slow start, fast end (a quarter cosine).
    static float Coserp(float start, float end, float x);
    /// Overshoots the end a little and settles back (x clamped to [0, 1]).
    static float Berp(float start, float end, float x);
    /// 3t² − 2t³ with t = where x lies between min and max (clamped). A zero-width step
    /// (min equal to max) gives 0 below it and 1 from it on.
    static float SmoothStep(float x, float min, float max);
    /// end × v + (1 − v) × start, not clamped.
    static float Lerp(float start, float end, float v);
    /// Bounces down from 1 to 0 as x goes from 0 to 1.
    static float Bounce(float x);
    /// Lerp of angles in degrees along the shorter way round; the result is not wrapped.
    static float Clerp(float start, float end, float v);
};

}  // namespace kc::audio
