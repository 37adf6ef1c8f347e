/*
 * Steps a list of particles through time and adds new ones at a steady rate. advance() ages, moves
 * and removes the existing particles first, then turns the elapsed time into a whole number of new
 * ones for emit(), so these start at age 0 and first move in the next step. All random values come
 * from one generator state, so the order of the uniform() calls decides what a seed produces.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

namespace eng {

float ParticleSim::uniform(float lo, float hi) {
    // xorshift32: deterministic per seed, so particle tests and screenshots repeat.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so t is at least 0 and always below 1.
    float t = float(rng_ >> 8) / float(1u << 24);
    return lo + (hi - lo) * t;
}

void ParticleSim::play() {
    if (!playing_) {
        time_ = 0;
        emitDebt_ = 0;
    }
    playing_ = true;
}

void ParticleSim::stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSim::emit(int count, Vec2 origin, float turn) {
    const ParticleSettings& s = settings_;
    for (int i = 0; i < count && int(particles_.size()) < s.maxParticles; ++i) {
        Particle p;
        float a = turn + (s.directionDegrees + uniform(-0.5f, 0.5f) * s.spreadDegrees) * kDeg2Rad;
        float speed = uniform(s.startSpeedMin, s.startSpeedMax);
        p.velocity = {std::cos(a) * speed, std::sin(a) * speed};
        // The square root spreads particles evenly over the disc; a plain uniform radius would
        // crowd the centre.
        float r = s.shapeRadius * std::sqrt(uniform(0, 1));
        float ra = uniform(0, 2 * kPi);
        p.position = origin + Vec2{std::cos(ra) * r, std::sin(ra) * r};
        p.lifetime = std::max(0.001f, uniform(s.startLifetimeMin, s.startLifetimeMax));
        p.startSize = uniform(s.startSizeMin, s.startSizeMax);
        particles_.push_back(p);
    }
}

void ParticleSim::advance(float dt, Vec2 origin, float turn) {
    if (!(dt > 0)) return;
    const ParticleSettings& s = settings_;
    float damping = s.drag > 0 ? std::exp(-s.drag * dt) : 1;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= s.gravity * dt;
        p.velocity *= damping;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;
    float emitTime = dt;
    time_ += dt;
    if (time_ >= s.duration) {
        if (s.looping) {
            time_ = s.duration > 0 ? std::fmod(time_, s.duration) : 0;
        } else {
            // Only the time before the end emits: with duration 5, time 4.9 and dt 0.3, emitTime
            // drops to 0.1.
            emitTime -= time_ - s.duration;
            playing_ = false;
        }
    }
    emitDebt_ += s.ratePerSecond * std::max(0.0f, emitTime);
    // Sums of frame times drift a little below whole particles; do not lose one to it.
    int n = int(emitDebt_ + 1e-4f);
    // The fraction carries over: at 10 per second and steps of 0.25 s, 2.5 emits 2, and the next
    // step emits 3.
    emitDebt_ = std::max(0.0f, emitDebt_ - float(n));
    emit(n, origin, turn);
}

Color ParticleSim::colorOf(const Particle& p) const {
    return lerp(settings_.startColor, settings_.endColor, clamp01(p.age / p.lifetime));
}

float ParticleSim::sizeOf(const Particle& p) const {
    return p.startSize * lerp(1.0f, settings_.endSizeFactor, clamp01(p.age / p.lifetime));
}

}  // namespace eng
