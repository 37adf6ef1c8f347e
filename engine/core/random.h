// Seedable random numbers. Integer ranges exclude the upper bound; float ranges include
// both bounds.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    /// Starts the sequence of `seed`, which becomes the run's seed.
    void setSeed(uint64_t seed);
    /// Starts a sequence of its own for `key` (a scene's name) from the run's seed, so that
    /// what one scene draws never shifts what another draws.
    void reseedFor(std::string_view key);
    uint64_t seed() const { return seed_; }

    /// Uniform integer in [min, max); returns min when max <= min.
    int range(int min, int maxExclusive);
    /// Uniform float in [min, max].
    float range(float min, float max);
    /// Uniform in [0, 1].
    float value();
    /// Uniform point in the unit disc.
    Vec2 insideUnitCircle();
    /// Uniform direction in the plane (length 1).
    Vec2 onUnitCircle();
    /// Uniform direction in space (length 1).
    Vec3 onUnitSphere();

    uint64_t next();

private:
    uint64_t s_[2];
    uint64_t seed_ = 1;
};

}  // namespace eng
