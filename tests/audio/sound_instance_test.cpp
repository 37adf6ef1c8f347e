// Sound instances: fades, stopping, natural ends, owners, application pause, delayed starts,
// placement, the pool under load and the virtual listeners.
#include <cmath>

#include "engine/audio/audio_source.h"
#include "tests/audio/audio_fixture.h"

namespace test {
namespace {

using kc::audio::AudioSystem;
using kc::audio::SoundInstance;
using kc::audio::SoundInstanceUtils;

class SoundInstanceTest : public AudioLibTest {
protected:
    void SetUp() override {
        AudioLibTest::SetUp();
        frame();  // the pool is made at the start of the first frame
    }
    /// Frames until `done` holds, at most `limit`; returns the frames run.
    template <class F>
    int runUntil(F done, int limit = 600) {
        int n = 0;
        while (!done() && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
};

TEST_F(SoundInstanceTest, FadeInFollowsTheHermiteCurve) {
    auto d = definition("swell", 3);
    d->fadeInTime = 0.5f;
    SoundInstance* s = AudioSystem::Play(d, *owner, 0.5f, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->fade, 0);
    EXPECT_EQ(s->audioSource->volume, 0);
    for (int k = 1; k <= 12; ++k) {
        frame(0.05f);
        const float p = std::min(1.0f, 0.1f * float(k));
        const float h = p * p * (3 - 2 * p);
        EXPECT_NEAR(s->fade, h, 1e-5) << "after " << 0.05 * k << " s";
        EXPECT_NEAR(s->audioSource->volume, 0.5f * h, 1e-5);
    }
    frames(4, 0.05f);
    EXPECT_NEAR(s->fade, 1, 1e-6);
    // Scaled time: a fade stands still while the game is paused.
    AudioSystem::StopAndDestroy(s);  // no fade-out: ends at once
    d->fadeInTime = 1;
    s = AudioSystem::Play(d, *owner);
    engine.time.timeScale = 0;
    frames(30);
    EXPECT_EQ(s->fade, 0);
    engine.time.timeScale = 1;
    frames(2, 0.25f);
    EXPECT_NEAR(s->fade, 0.5f, 1e-5);
}

struct StopCase {
    const char* name;
    float definitionFadeOut;
    float stopTime;  // -1: the definition's
    bool endsAtOnce;
};

TEST_F(SoundInstanceTest, StoppingFadesOutOrEndsAtOnceAndOnlyOnce) {
    const StopCase cases[] = {
        {"definition's fade-out", 0.2f, -1, false},
        {"explicit fade-out", 0, 0.2f, false},
        {"time 0 despite a fade-out", 1, 0, true},
        {"no fade-out anywhere", 0, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = definition("hum", 5);
        d->loop = true;
        d->fadeOutTime = c.definitionFadeOut;
        SoundInstance* s = AudioSystem::Play(d, *owner);
        ASSERT_NE(s, nullptr);
        int ended = 0;
        s->onDestroyed = [&ended] { ++ended; };
        frame();
        const size_t free = freeInPool();

        SoundInstanceUtils::StopAndDestroy(s, c.stopTime);
        SoundInstanceUtils::StopAndDestroy(s, 0);  // a second stop changes nothing
        if (c.endsAtOnce) {
            EXPECT_FALSE(s->isAlive());
            EXPECT_FALSE(s->gameObject().activeSelf());
            EXPECT_FALSE(s->audioSource->isPlaying());
            EXPECT_EQ(freeInPool(), free + 1);
        } else {
            EXPECT_TRUE(s->isAlive());
            EXPECT_TRUE(s->isDestroying);
            frame(0.1f);
            EXPECT_NEAR(s->fade, 0.5f, 1e-5);  // half way down the curve
            EXPECT_NEAR(s->audioSource->volume, 0.5f, 1e-5);
            EXPECT_TRUE(s->isAlive());
            frame(0.1f);
            EXPECT_FALSE(s->isAlive());
            EXPECT_EQ(freeInPool(), free + 1);
        }
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(s->onDestroyed);
        frames(3);
        EXPECT_EQ(ended, 1);
    }
}

TEST_F(SoundInstanceTest, SoundThatEndsByItselfFadesOutThenGoesBackToThePool) {
    for (float fadeOut : {0.0f, 0.1f}) {
        SCOPED_TRACE(fadeOut);
        auto d = definition("blip", 0.1);
        d->fadeOutTime = fadeOut;
        SoundInstance* s = AudioSystem::Play(d, *owner);
        ASSERT_NE(s, nullptr);
        const size_t free = freeInPool();
        // The mix runs at the end of each frame: the frame after the clip ran out is the
        // first update that sees it.
        const int n = runUntil([&] { return !s->audioSource->isPlaying(); });
        EXPECT_NEAR(n * kFrame, 0.1, 2 * kFrame);
        EXPECT_TRUE(s->isAlive());
        EXPECT_FALSE(s->isDestroying);
        frame();
        if (fadeOut == 0) {
            EXPECT_FALSE(s->isAlive());
        } else {
            EXPECT_TRUE(s->isDestroying);
            frame(0.1f);
            EXPECT_FALSE(s->isAlive());
        }
        EXPECT_EQ(freeInPool(), free + 1);
    }
}

TEST_F(SoundInstanceTest, DelayedStartCountsAsPlayingDuringItsDelay) {
    auto d = definition("late", 0.1);
    SoundInstance* s = AudioSystem::Play(d, *owner, {}, 1, 1, 0.5f, false, nullptr);
    ASSERT_NE(s, nullptr);
    frames(27);  // 0.45 s
    EXPECT_TRUE(s->isAlive());
    EXPECT_TRUE(s->audioSource->isPlaying());
    frames(12);  // 0.65 s: delay and clip are over
    EXPECT_FALSE(s->isAlive());
}

struct OwnerCase {
    const char* name;
    bool follow;
    bool keepAfterOwner;  // destroyWhenOwnerInactiveOrDestroyed cleared after the play
    bool destroyOwner;    // else deactivate it
    bool ends;
};

TEST_F(SoundInstanceTest, OwnerGoneEndsTheSoundUnlessToldOtherwise) {
    const OwnerCase cases[] = {
        {"deactivated, not followed", false, false, false, true},
        {"deactivated, followed", true, false, false, true},
        {"destroyed, followed", true, false, true, true},
        {"deactivated, kept", false, true, false, false},
        {"destroyed, followed, kept", true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::GameObject* o = engine.createObject("Toy");
        o->transform().setPosition({3, 1, 0});
        auto d = definition("toy", 1.0);
        d->fadeOutTime = 0.1f;
        SoundInstance* s = c.follow ? AudioSystem::PlayFollowing(d, *o) : AudioSystem::Play(d, *o);
        ASSERT_NE(s, nullptr);
        s->destroyWhenOwnerInactiveOrDestroyed = !c.keepAfterOwner;
        o->transform().setPosition({5, 1, 0});
        frame();
        EXPECT_EQ(s->transform().position().x, c.follow ? 5 : 3);

        if (c.destroyOwner)
            engine.destroy(o);  // gone at the end of the next frame
        else
            o->setActive(false);
        frames(2);
        EXPECT_EQ(s->isDestroying, c.ends);
        frame(0.1f);
        EXPECT_EQ(s->isAlive(), !c.ends);
        if (!c.ends) {
            // Stays where it last was and plays to its end.
            EXPECT_EQ(s->transform().position().x, c.follow ? 5 : 3);
            runUntil([&] { return !s->isAlive(); });
            EXPECT_GT(engine.time.time, 0.9);
        }
        if (!c.destroyOwner) engine.destroy(o);
        frame();
    }
}

TEST_F(SoundInstanceTest, NothingEndsWhileTheApplicationIsPausedOrUnfocused) {
    for (bool byFocus : {false, true}) {
        SCOPED_TRACE(byFocus ? "focus lost" : "paused");
        eng::GameObject* o = engine.createObject("Toy");
        SoundInstance* s = AudioSystem::Play(definition("short", 0.05), *o);
        ASSERT_NE(s, nullptr);
        if (byFocus)
            engine.notifyApplicationFocus(false);
        else
            engine.notifyApplicationPause(true);
        o->setActive(false);  // owner gone, and (once resumed) the clip has run out too
        frames(30);
        EXPECT_TRUE(s->isAlive());
        EXPECT_TRUE(s->isPaused());
        if (byFocus)
            engine.notifyApplicationFocus(true);
        else
            engine.notifyApplicationPause(false);
        frame();
        EXPECT_FALSE(s->isAlive());
        engine.destroy(o);
    }
}

TEST_F(SoundInstanceTest, InstanceReusedAfterAPauseItMissedStillEnds) {
    // The pause notice reaches only live instances; the one flag is the application's, so an
    // instance that was idle when the game resumed does not keep a stale pause.
    SoundInstance* first = AudioSystem::Play(definition("long", 5), *owner);
    engine.notifyApplicationPause(true);
    SoundInstanceUtils::StopAndDestroy(first, 0);
    engine.notifyApplicationPause(false);
    SoundInstance* second = AudioSystem::Play(definition("short", 0.05), *owner);
    ASSERT_EQ(second, first);  // the pool hands out the last one returned
    EXPECT_FALSE(second->isPaused());
    runUntil([&] { return !second->isAlive(); }, 30);
    EXPECT_FALSE(second->isAlive());
}

TEST_F(SoundInstanceTest, PlacementAtAPointOrRidingAlongWithTheOwner) {
    owner->transform().setPosition({1, 2, 0});
    owner->transform().setTurnDegrees(90);
    auto d = definition("place", 5);
    SoundInstance* here = AudioSystem::Play(d, *owner);
    SoundInstance* there = AudioSystem::Play(d, *owner, eng::Vec3{10, 0, 0});
    SoundInstance* along = AudioSystem::PlayFollowing(d, *owner);
    SoundInstance* offset = AudioSystem::Play(d, *owner, {3, 2, 0}, 1, 1, 0, true, nullptr);
    EXPECT_EQ(there->transform().position().x, 10);
    EXPECT_EQ(here->transform().parent(), state().audioSourceInstancePool.containerTransform.get());

    owner->transform().setPosition({4, 6, 0});
    owner->transform().setTurnDegrees(180);
    frame();
    const auto near = [](eng::Vec3 a, eng::Vec3 b) {
        return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
    };
    EXPECT_TRUE(near(here->transform().position(), {1, 2, 0}));
    EXPECT_TRUE(near(there->transform().position(), {10, 0, 0}));
    EXPECT_TRUE(near(along->transform().position(), {4, 6, 0}));
    // 2 units along x at the play (the owner's local (0, -2)), turned with it by another 90
    // degrees.
    EXPECT_TRUE(near(offset->transform().position(), {4, 8, 0}))
        << offset->transform().position().x << ", " << offset->transform().position().y;
}

TEST_F(SoundInstanceTest, PoolGrowsUnderLoadAndKeepsWhatItMade) {
    auto d = definition("crowd", 5);
    std::vector<SoundInstance*> all;
    for (int i = 0; i < 300; ++i) all.push_back(AudioSystem::Play(d, *owner));
    EXPECT_EQ(std::count(all.begin(), all.end(), nullptr), 0);
    EXPECT_EQ(liveInPool(), 300u);
    EXPECT_EQ(freeInPool(), 0u);
    frame();
    for (SoundInstance* s : all) EXPECT_TRUE(s->audioSource->isPlaying());
    for (SoundInstance* s : all) SoundInstanceUtils::StopAndDestroy(s, 0);
    EXPECT_EQ(freeInPool(), 300u);
    EXPECT_EQ(state().audioSourceInstancePool.containerTransform->childCount(),
              301u);  // + template
}

TEST_F(SoundInstanceTest, VirtualListenerLookupsAndPlacement) {
    auto& st = state();
    eng::GameObject* l = engine.createObject("Split view ear");
    EXPECT_EQ(SoundInstanceUtils::GetListenerTransform(st, 0), nullptr);
    SoundInstanceUtils::SetListenerTransform(st, 3, l);
    ASSERT_EQ(st.listenerTransforms.size(), 4u);
    for (int id : {-1, 0, 1, 2, 4})
        EXPECT_EQ(SoundInstanceUtils::GetListenerTransform(st, id), nullptr) << id;
    EXPECT_EQ(SoundInstanceUtils::GetListenerTransform(st, 3), l);
    EXPECT_EQ(SoundInstanceUtils::GetListenerId(st, l), 3);
    EXPECT_EQ(SoundInstanceUtils::GetListenerId(st, owner), -1);
    EXPECT_THROW(SoundInstanceUtils::SetListenerTransform(st, -1, l), eng::Error);

    // A sound keeps to the real listener the offset it has to its virtual listener.
    l->transform().setPosition({10, 0, 0});
    eng::GameObject* ear = engine.createObject("Camera");
    ear->addComponent<eng::AudioListener>();
    ear->transform().setPosition({100, 50, 0});
    st.useVirtualListeners = true;
    auto d = definition("split", 5);
    d->listenerId = 3;
    SoundInstance* s = AudioSystem::Play(d, *owner, eng::Vec3{12, 1, 0});
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->transform().position().x, 102);
    EXPECT_FLOAT_EQ(s->transform().position().y, 51);

    // A missing listener fails the play, which gives its object back.
    const size_t free = freeInPool();
    d->listenerId = 2;
    try {
        AudioSystem::Play(d, *owner);
        ADD_FAILURE() << "no error";
    } catch (const eng::Error& e) {
        EXPECT_STREQ(e.what(), "No listener found with id 2");
    }
    EXPECT_EQ(freeInPool(), free);
    // ... and fails the per-frame update of a playing sound, which the engine logs.
    SoundInstanceUtils::SetListenerTransform(st, 3, nullptr);
    frame();
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("No listener found with id 3"), std::string::npos)
        << warnings.back();
}

TEST_F(SoundInstanceTest, InverseLerpUnclamped) {
    const float cases[][4] = {{0, 10, 5, 0.5f}, {2, 4, 8, 3}, {4, 2, 3, 0.5f}, {1, 1, 7, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(SoundInstanceUtils::InverseLerpUnclamped(c[0], c[1], c[2]), c[3]);
}

}  // namespace
}  // namespace test
