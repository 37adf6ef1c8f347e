// The particle simulation: emission by rate and burst, ageing, gravity and stopping.
#include <gtest/gtest.h>

#include "engine/render/particles.h"

using namespace eng;

TEST(ParticleSim, EmitsByRateAndRemovesParticlesAtTheEndOfTheirLife) {
    ParticleSettings s;
    // At 0.1 s a step this is one particle a step, so five steps give five.
    s.ratePerSecond = 10;
    s.startLifetimeMin = s.startLifetimeMax = 1;
    // Much longer than the 3.1 s simulated, so emission ends by stop() and not by running out.
    s.duration = 100;
    ParticleSim sim(s);
    sim.play();
    for (int i = 0; i < 5; ++i) sim.advance(0.1f, {0, 0});
    EXPECT_EQ(sim.particles().size(), 5u);
    // Two seconds have now passed at 10 per second, but those older than their one second of life
    // are gone.
    for (int i = 0; i < 15; ++i) sim.advance(0.1f, {0, 0});
    // Steady state: one second of particles alive.
    EXPECT_NEAR(double(sim.particles().size()), 10.0, 1.0);
    sim.stop();
    // Stopping ends emission but leaves living particles to age. Eleven steps make 1.1 s, just
    // past the life of the youngest.
    for (int i = 0; i < 11; ++i) sim.advance(0.1f, {0, 0});
    EXPECT_TRUE(sim.particles().empty());
    EXPECT_FALSE(sim.isAlive());
}

TEST(ParticleSim, BurstsRespectTheLimitAndGravityPullsDown) {
    ParticleSettings s;
    s.maxParticles = 8;
    s.gravity = 10;
    // With no starting speed gravity is the only thing that moves a particle, so x stays exactly
    // 1.
    s.startSpeedMin = s.startSpeedMax = 0;
    ParticleSim sim(s);
    // Works without play(). Of the 20 asked for, the 12 above the limit are dropped.
    sim.emit(20, {1, 2});
    ASSERT_EQ(sim.particles().size(), 8u);
    EXPECT_EQ(sim.particles()[0].position, (Vec2{1, 2}));
    sim.advance(0.5f, {0, 0});
    EXPECT_LT(sim.particles()[0].position.y, 2);
    EXPECT_EQ(sim.particles()[0].position.x, 1);
    // Colour and size follow the particle's age.
    EXPECT_NEAR(sim.colorOf(sim.particles()[0]).a, 0.5f, 1e-4f);
}

TEST(ParticleSim, OneShotStopsAfterItsDurationAndRepeatsWithTheSameSeed) {
    ParticleSettings s;
    s.looping = false;
    s.duration = 0.5f;
    s.ratePerSecond = 20;
    // Longer than the whole run of 20 x 0.05 = 1 s, so no particle dies and the final count is the
    // number emitted.
    s.startLifetimeMin = s.startLifetimeMax = 5;
    auto run = [&] {
        ParticleSim sim(s);
        sim.play();
        for (int i = 0; i < 20; ++i) sim.advance(0.05f, {0, 0});
        return sim;
    };
    ParticleSim a = run(), b = run();
    EXPECT_FALSE(a.isPlaying());
    // 20 per second for 0.5 s gives 10; the second half of the run adds none.
    EXPECT_EQ(a.particles().size(), 10u);
    ASSERT_EQ(a.particles().size(), b.particles().size());
    // Each run builds its own simulation from the same settings, so equal positions show that the
    // random values repeat.
    EXPECT_EQ(a.particles()[3].position, b.particles()[3].position);
}
