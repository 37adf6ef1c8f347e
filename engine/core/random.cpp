/*
 * A seeded generator of integers, floats and points, all derived from next(). setSeed fills the
 * two state words that next() advances, and the other draws shape its 64-bit output, so the same
 * seed and the same order of calls repeat the same values.
 */
#include "engine/core/random.h"

#include <cmath>

namespace eng {

void Random::reseedFor(std::string_view key) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : key) h = (h ^ uint8_t(c)) * 1099511628211ull;
    const uint64_t run = seed_;
    // setSeed stores the mixed value in seed_, so the run's seed is put back afterwards; otherwise
    // each scene's sequence would depend on the keys used before it.
    setSeed(run ^ h);
    seed_ = run;
}

void Random::setSeed(uint64_t seed) {
    seed_ = seed;
    // splitmix64 spreads any seed, 0 included, over the generator's state.
    auto mix = [&seed] {
        uint64_t z = (seed += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    };
    s_[0] = mix();
    s_[1] = mix();
}

uint64_t Random::next() {
    // xorshift128+
    uint64_t s1 = s_[0];
    const uint64_t s0 = s_[1];
    s_[0] = s0;
    s1 ^= s1 << 23;
    s_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return s_[1] + s0;
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened first because the span can exceed an int: -2147483648 to 2147483647 gives
    // 4294967295.
    uint64_t span = uint64_t(int64_t(maxExclusive) - min);
    return int(int64_t(min) + int64_t(next() % span));
}

float Random::value() {
    return float(next() >> 40) / float((1ull << 24) - 1);
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p{range(-1.f, 1.f), range(-1.f, 1.f)};
        if (p.sqrLength() <= 1) return p;
    }
}

Vec2 Random::onUnitCircle() {
    float a = range(0.f, 2 * kPi);
    return {std::cos(a), std::sin(a)};
}

Vec3 Random::onUnitSphere() {
    float z = range(-1.f, 1.f), a = range(0.f, 2 * kPi);
    float r = std::sqrt(std::max(0.f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace eng
