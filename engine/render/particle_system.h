// The ParticleSystem component: emits and moves particles (see ParticleSim) in scaled game
// time, and draws each as a tinted quad of its sprite (a soft dot by default), sorted with
// the sprites. Particles live in world space: a moving emitter leaves them behind.
#pragma once

#include "engine/core/component.h"
#include "engine/render/particles.h"
#include "engine/render/sprite_renderer.h"

namespace eng {

class ParticleSystem : public Component {
    KC_COMPONENT(ParticleSystem)
public:
    ParticleSettings settings;
    bool playOnAwake = true;
    SpriteName sprite{"dot"};
    int sortingLayer = 0;
    int sortingOrder = 0;

    static void describe(Fields<ParticleSystem>& f);

    void play() { sim_.play(); }
    void stop(bool clear = false) { sim_.stop(clear); }
    /// Emits `count` particles now from the object's position.
    void emit(int count);
    bool isPlaying() const { return sim_.isPlaying(); }
    bool isAlive() const { return sim_.isAlive(); }
    int particleCount() const { return int(sim_.particles().size()); }
    const ParticleSim& simulation() const { return sim_; }

    /// Moves the particles on by `dt` seconds; update() calls it with the frame's scaled time.
    void advance(float dt);

    void awake() override;
    void update() override;
    const Sprite* resolved() const;

private:
    ParticleSim sim_;
    mutable const Sprite* cached_ = nullptr;
    mutable uint64_t cachedGeneration_ = 0;
};

}  // namespace eng
