// SoundSource: one definition played, riding along, while the component is enabled.
#include "audio/sound_source.h"
#include "tests/audio/audio_fixture.h"

namespace test {
namespace {

using kc::audio::AudioSystem;
using kc::audio::SoundInstance;
using kc::audio::SoundSource;

class SoundSourceTest : public AudioLibTest {
protected:
    // The object is inactive while the component is added and filled in, so enabling, which starts
    // the play, happens only at the last setActive. The definition must be in place by then, and
    // callers can read instance() as soon as this returns, without running a frame.
    SoundSource* addSource(eng::AssetRef<kc::audio::SoundDefinition> d,
                           bool randomizeStart = false) {
        eng::GameObject* o = engine.createObject("Hum");
        o->setActive(false);
        auto* s = o->addComponent<SoundSource>();
        s->soundDefinition = std::move(d);
        s->startVolume = 0.25f;
        s->startPitch = 0.5f;
        s->randomizeStart = randomizeStart;
        o->setActive(true);
        return s;
    }
};

TEST_F(SoundSourceTest, PlaysWhileEnabledAndFadesOutWhenDisabled) {
    auto d = definition("hum", 5);
    d->loop = true;
    d->fadeOutTime = 0.2f;
    d->minPitch = 0.5f, d->maxPitch = 1.5f;
    SoundSource* src = addSource(d);
    SoundInstance* inst = src->instance();
    ASSERT_NE(inst, nullptr);
    EXPECT_TRUE(inst->followOwner);
    EXPECT_FLOAT_EQ(inst->audioSource->volume, 0.25f);
    // The start pitch 0.5 is a place between the definition's limits, not a pitch: 0.5 + 0.5 *
    // (1.5 - 0.5) = 1.
    EXPECT_FLOAT_EQ(inst->audioSource->pitch, 1.0f);
    src->gameObject().transform().setPosition({7, 0, 0});
    frame();
    EXPECT_EQ(inst->transform().position().x, 7);

    src->setEnabled(false);
    EXPECT_TRUE(inst->isDestroying);
    frame(0.2f);
    EXPECT_FALSE(inst->isAlive());
    EXPECT_EQ(src->instance(), nullptr);
}

TEST_F(SoundSourceTest, LetsGoOfItsInstanceWhenTheSoundEnds) {
    SoundSource* src = addSource(definition("blip", 0.05));
    SoundInstance* inst = src->instance();
    ASSERT_NE(inst, nullptr);
    frames(10);
    EXPECT_FALSE(inst->isAlive());
    EXPECT_EQ(src->instance(), nullptr);
    // The pooled instance now serves another sound; the source must not steer it.
    SoundInstance* other = AudioSystem::Play(definition("other", 5), *owner);
    // What follows proves something only if the pool gives out the same instance, hence the hard
    // stop here.
    ASSERT_EQ(other, inst);
    EXPECT_EQ(src->instance(), nullptr);
    src->setEnabled(false);  // nothing to stop
    EXPECT_TRUE(other->isAlive());
    EXPECT_FALSE(other->isDestroying);
}

TEST_F(SoundSourceTest, ReenabledDuringTheFadeOutKeepsTheNewInstance) {
    auto d = definition("hum", 5);
    d->loop = true;
    d->fadeOutTime = 0.2f;
    SoundSource* src = addSource(d);
    SoundInstance* first = src->instance();
    // No frame runs between the two calls, so the first instance is still fading and has not gone
    // back to the pool; the second play needs another one.
    src->setEnabled(false);
    src->setEnabled(true);
    SoundInstance* second = src->instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    frame(0.2f);
    EXPECT_FALSE(first->isAlive());
    EXPECT_EQ(src->instance(), second);  // the old one's end does not clear the new one
}

TEST_F(SoundSourceTest, RandomizedStartsAreSpreadOverTheClip) {
    auto d = definition("hum", 2);
    d->loop = true;
    std::vector<double> starts;
    // The time is read before any frame runs, so it is the start position itself and not playback
    // progress.
    for (int i = 0; i < 4; ++i)
        starts.push_back(addSource(d, true)->instance()->audioSource->time());
    for (double t : starts) {
        EXPECT_GE(t, 0);
        EXPECT_LE(t, 2);
    }
    std::sort(starts.begin(), starts.end());
    // Sources that all began at one point would give a spread of 0; 0.2 s is a tenth of the clip.
    EXPECT_GT(starts.back() - starts.front(), 0.2);
}

TEST_F(SoundSourceTest, RefusedPlayLeavesNoInstance) {
    SoundSource* src =
        addSource(definition("none", std::vector<eng::AssetRef<eng::AudioClipAsset>>{}));
    EXPECT_EQ(src->instance(), nullptr);
    // Disabling has no instance to stop here and must cope with that.
    src->setEnabled(false);
    frame();
    EXPECT_EQ(liveInPool(), 0u);
}

TEST_F(SoundSourceTest, ScenesClosingUnderPlayingSoundsEndThemQuietly) {
    // The end of a run: every scene goes, sources and the pool among them, in any order.
    auto fading = definition("hum", 5);
    fading->loop = true;
    fading->fadeOutTime = 0.5f;
    addSource(fading);
    addSource(definition("blip", 5));
    AudioSystem::PlayFollowing(fading, *owner);
    frame();
    engine.scenes.unloadAll();
    EXPECT_FALSE(state().IsSetUp());
    // front() is reached only when the expectation fails, so an empty list is never asked for its
    // first entry.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
}  // namespace test
