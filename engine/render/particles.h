// A small particle simulation for splashes, sparks and steam. Time comes in as an argument
// (advance(dt)), so tests need no clock. Positions in world units; the emitter's position
// and turn are passed in each step so a moving emitter leaves a trail.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace eng {

struct ParticleSettings {
    float duration = 5;  ///< seconds of one emission cycle
    bool looping = true;
    float startLifetimeMin = 1, startLifetimeMax = 1;  ///< seconds
    float startSpeedMin = 1, startSpeedMax = 2;        ///< world units per second
    float startSizeMin = 0.2f, startSizeMax = 0.2f;    ///< world units
    float endSizeFactor = 1;  ///< size at the end of life, as a factor of the start size
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};   ///< colour over life: lerped from start to end
    float gravity = 0;            ///< world units per second squared, downwards
    float drag = 0;               ///< per second: velocity x e^(-drag dt)
    float ratePerSecond = 10;     ///< continuous emission while playing
    float directionDegrees = 90;  ///< emission direction in the emitter's frame (90 = up)
    float spreadDegrees = 30;     ///< full cone width around the direction
    float shapeRadius = 0;        ///< particles start within this disc
    int maxParticles = 200;
    uint32_t seed = 1;

    static void describe(Fields<ParticleSettings>& f) {
        KC_FIELDS(f, duration, looping, startLifetimeMin, startLifetimeMax, startSpeedMin,
                  startSpeedMax, startSizeMin, startSizeMax, endSizeFactor, startColor, endColor,
                  gravity, drag, ratePerSecond, directionDegrees, spreadDegrees, shapeRadius,
                  maxParticles, seed);
    }
};

struct Particle {
    Vec2 position, velocity;
    float age = 0, lifetime = 1;
    float startSize = 0.2f;
    float spin = 0;  ///< radians
};

class ParticleSim {
public:
    explicit ParticleSim(const ParticleSettings& s = {})
        : settings_(s), rng_(s.seed ? s.seed : 1) {}

    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }

    void play();
    /// Stops emitting; particles alive keep going unless `clear`.
    void stop(bool clear = false);
    bool isPlaying() const { return playing_; }
    /// Playing, or particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }

    /// Emits `count` particles at once from the emitter placed at `origin`, turned by `turn`
    /// radians. Capped at maxParticles.
    void emit(int count, Vec2 origin, float turn = 0);

    /// Moves time on by `dt` seconds (negative counts as 0).
    void advance(float dt, Vec2 origin, float turn = 0);

    const std::vector<Particle>& particles() const { return particles_; }
    /// Colour and size of a particle now.
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

private:
    float uniform(float lo, float hi);

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;      // within the current cycle
    float emitDebt_ = 0;  // fractional particles owed by the rate
    uint32_t rng_;
};

}  // namespace eng
