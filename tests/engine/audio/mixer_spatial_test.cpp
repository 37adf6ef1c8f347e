// Positional sound: linear roll-off between the two distances, pan from the listener's
// frame, and the blend between plain stereo and positional.
#include "tests/engine/audio/audio_test_util.h"

namespace eng::test {
namespace {

class Spatial : public MixerFixture {
protected:
    /// Left and right gain of a constant clip at `where`, heard from the listener: the output
    /// over the clip's own (16-bit) value.
    std::pair<float, float> gainsAt(Vec3 where, float blend, float minD = 10, float maxD = 110) {
        ClipRef clip = constantClip(4800, 1.0f);
        SourceId s = source(clip);
        mixer.setSpatialBlend(s, blend);
        mixer.setDistances(s, minD, maxD);
        mixer.setPosition(s, where);
        mixer.play(s);
        Mix m = run(1);
        mixer.destroySource(s);
        return {m.left(0) / clip->sample(0), m.right(0) / clip->sample(0)};
    }
};

TEST_F(Spatial, LinearRolloffAtBetweenAndBeyondTheDistances) {
    struct Case {
        float distance, gain;
    };
    // Straight ahead (along y), so both sides get the same gain.
    for (Case c : {Case{0, 1}, Case{5, 1}, Case{10, 1}, Case{35, 0.75f}, Case{60, 0.5f},
                   Case{109, 0.01f}, Case{110, 0}, Case{500, 0}}) {
        SCOPED_TRACE(c.distance);
        auto [l, r] = gainsAt({0, c.distance, 0}, 1);
        EXPECT_NEAR(l, c.gain, 1e-5f);
        EXPECT_NEAR(r, c.gain, 1e-5f);
    }
    // Maximum not above minimum: full up to the minimum, silent past it.
    EXPECT_NEAR(gainsAt({0, 20, 0}, 1, 30, 30).first, 1, 1e-6f);
    EXPECT_NEAR(gainsAt({0, 40, 0}, 1, 30, 10).first, 0, 1e-6f);
}

TEST_F(Spatial, PanFollowsTheListenersRightAxis) {
    auto [l, r] = gainsAt({5, 0, 0}, 1);  // right of the listener, within minDistance
    EXPECT_NEAR(l, 0, 1e-6f);
    EXPECT_NEAR(r, 1, 1e-6f);
    std::tie(l, r) = gainsAt({-3, 3, 0}, 1);  // front left, 45 degrees
    EXPECT_NEAR(l, 1, 1e-6f);
    EXPECT_NEAR(r, 1 - std::sqrt(0.5f), 1e-5f);
    // Turned half round, the listener hears the right as its left.
    mixer.setListener({0, 0, 0}, Quat::turnDegrees(180));
    std::tie(l, r) = gainsAt({5, 0, 0}, 1);
    EXPECT_NEAR(l, 1, 1e-5f);
    EXPECT_NEAR(r, 0, 1e-5f);
    // A camera 10 units behind the scene plane hears a sound 10 to its right at 45 degrees,
    // and from sqrt(200) away.
    mixer.setListener({0, 0, -10});
    std::tie(l, r) = gainsAt({10, 0, 0}, 1, 0, 100);
    float att = 1 - std::sqrt(200.0f) / 100;
    EXPECT_NEAR(l, att * (1 - std::sqrt(0.5f)), 1e-5f);
    EXPECT_NEAR(r, att, 1e-5f);
}

TEST_F(Spatial, BlendZeroIgnoresPositionAndBlendMixesBoth) {
    for (Vec3 where : {Vec3{0, 0, 0}, Vec3{1000, 0, 0}, Vec3{-60, 0, 0}}) {
        auto [l, r] = gainsAt(where, 0);
        EXPECT_EQ(l, 1.0f);
        EXPECT_EQ(r, 1.0f);
    }
    // Half-way blend of plain stereo (1, 1) and positional (0, 0.5) at 60 units to the right.
    auto [l, r] = gainsAt({60, 0, 0}, 0.5f);
    EXPECT_NEAR(l, 0.5f, 1e-5f);
    EXPECT_NEAR(r, 0.75f, 1e-5f);
}

TEST_F(Spatial, MovingSourceGlidesWithoutSteps) {
    SourceId s = source(constantClip(48000, 1.0f));
    mixer.setSpatialBlend(s, 1);
    mixer.setDistances(s, 0, 100);
    mixer.play(s);
    run(256);
    mixer.setPosition(s, {0, 80, 0});  // from full to 0.2 within one block
    Mix m = run(512);
    for (int64_t f = 1; f < m.frames(); ++f)
        ASSERT_LE(std::fabs(m.left(f) - m.left(f - 1)), 0.8f / 256 + 1e-5f);
    EXPECT_NEAR(m.left(511), 0.2f, 1e-5f);
}

}  // namespace
}  // namespace eng::test
