// References to pooled sound instances read as none once their sound has ended, however it
// ended, also when the instance already serves another play.
#include <functional>

#include "audio/sound_ref.h"
#include "tests/audio/audio_fixture.h"

namespace test {
namespace {

using kc::audio::AudioSystem;
using kc::audio::SoundInstance;
using kc::audio::SoundRef;

class SoundRefTest : public AudioLibTest {
protected:
    void SetUp() override {
        AudioLibTest::SetUp();
        frame();  // the pool is made at the start of the first frame
    }
};

// Every case runs the same course: play, end the sound in its own way, then play another that
// takes over the same pooled instance. The raw pointer is live again by then, so the reference can
// read as none only by telling one play of an instance from the next.
TEST_F(SoundRefTest, ReadsAsNoneOnceItsSoundEndedAndTheInstancePlaysAnother) {
    eng::GameObject* second = engine.createObject("Second Owner");
    struct Case {
        const char* what;
        double seconds;
        float fadeOut;
        std::function<void(SoundRef&)> end;
    } cases[] = {
        {"ended by itself", 0.05, 0, [&](SoundRef&) { frames(10); }},
        {"stopped at once", 5, 0, [&](SoundRef& r) { AudioSystem::StopAndDestroy(r); }},
        {"faded out", 5, 0.2f,
         [&](SoundRef& r) {
             // The fade lasts 0.2 s: one ordinary frame leaves it unfinished, and the 0.2 s frame
             // after that carries it past its end.
             AudioSystem::StopAndDestroy(r);
             frame();
             EXPECT_TRUE(r) << "still fading";
             frame(0.2f);
         }},
        {"its owner deactivated", 5, 0,
         [&](SoundRef&) {
             // The owner stays inactive for one frame so that the sound's update finds it so. It
             // is switched on again because the cases share it.
             owner->setActive(false);
             frame();
             owner->setActive(true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = definition("first", c.seconds);
        d->fadeOutTime = c.fadeOut;
        SoundRef ref{"hum"};
        ref = AudioSystem::Play(d, *owner);
        SoundInstance* inst = ref.get();
        ASSERT_NE(inst, nullptr);

        c.end(ref);
        EXPECT_FALSE(ref);
        SoundInstance* other = AudioSystem::Play(definition("other", 5), *second);
        ASSERT_EQ(other, inst) << "the pool hands the same instance out again";
        EXPECT_EQ(ref.get(), nullptr);
        AudioSystem::StopAndDestroy(ref);
        EXPECT_TRUE(other->isAlive()) << "stopping the old sound leaves the new play alone";
        EXPECT_FALSE(other->isDestroying);
        // A new reference to the same instance does read it, so being stale belongs to the old
        // reference and not to the instance.
        EXPECT_EQ(SoundRef(other).get(), other);
        kc::audio::SoundInstanceUtils::Destroy(other);
    }
}

TEST_F(SoundRefTest, RefusedPlaysAndEndedInstancesGiveNoneThatNamesItsField) {
    SoundRef ref{"hum"};
    // An empty clip list makes the play refused. Assigning its null result keeps the name given to
    // the reference, which the exception below quotes.
    ref = AudioSystem::Play(definition("none", std::vector<eng::AssetRef<eng::AudioClipAsset>>{}),
                            *owner);
    EXPECT_FALSE(ref);
    try {
        ref->normalizedVolume = 0.5f;
        ADD_FAILURE() << "no error";
    } catch (const eng::NullReference& e) {
        EXPECT_NE(std::string(e.what()).find("'hum'"), std::string::npos) << e.what();
    }
    SoundInstance* inst = AudioSystem::Play(definition("blip", 0.05), *owner);
    ASSERT_NE(inst, nullptr);
    kc::audio::SoundInstanceUtils::Destroy(inst);
    EXPECT_FALSE(SoundRef(inst)) << "taken from an instance that has ended";
}

}  // namespace
}  // namespace test
