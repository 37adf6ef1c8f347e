// A suspended sequence goes before the component it belongs to, however that component goes:
// the locals of its frame may still point into it when the frame is destroyed.
#include <gtest/gtest.h>

#include <memory>

#include "tests/engine/core/test_components.h"

namespace {

// Destroys the owner of a suspended sequence in four ways and checks that the coroutine frame ends
// first. start() launches hold(), which parks on a very long wait with a Guard in its frame. The
// Guard's destructor counts the frame's end and notes whether ~Holder had already run. The results
// are static because they are read after the Holder and its engine are gone, so reset() must come
// before each round.
class Holder : public eng::Component {
    KC_COMPONENT(Holder)
public:
    static inline bool gone = false;  // a Holder's destructor ran
    static inline int framesEnded = 0, endedAfterOwner = 0;
    static void reset() { gone = false, framesEnded = endedAfterOwner = 0; }
    static void describe(eng::Fields<Holder>&) {}
    ~Holder() override { gone = true; }
    void start() override { startSequence(hold()); }

private:
    eng::Sequence hold() {
        struct Guard {
            ~Guard() {
                ++framesEnded;
                if (gone) ++endedAfterOwner;
            }
        } guard;
        co_await eng::waitSeconds(1e9);
    }
};

}  // namespace

TEST(SequenceTeardown, AFrameEndsWhileItsOwnerStillExists) {
    enum class Way { DestroyObject, DestroyComponent, UnloadScene, EndEngine };
    // Each way gets its own engine, since the last round destroyed the previous one.
    for (Way way : {Way::DestroyObject, Way::DestroyComponent, Way::UnloadScene, Way::EndEngine}) {
        SCOPED_TRACE(int(way));
        Holder::reset();
        auto f = std::make_unique<test::EngineFixture>();
        eng::GameObject* obj = f->engine.createObject("Holder");
        auto* holder = obj->addComponent<Holder>();
        f->frames(1);
        // start() must have run by now: a coroutine that never reached its wait would hold no
        // Guard to count.
        ASSERT_EQ(f->engine.runningSequenceCount(), 1u);
        switch (way) {
            case Way::DestroyObject:
                f->engine.destroy(obj);
                break;
            case Way::DestroyComponent:
                f->engine.destroy(holder);
                break;
            case Way::UnloadScene:
                f->engine.scenes.unloadAll();
                break;
            case Way::EndEngine:
                break;
        }
        // destroy() takes effect within a frame, so this one lets the removal happen in a running
        // engine. EndEngine skips it and leaves the teardown to the fixture's destructor.
        if (way != Way::EndEngine) f->frames(1);
        f.reset();
        EXPECT_EQ(Holder::framesEnded, 1);
        EXPECT_EQ(Holder::endedAfterOwner, 0);
        EXPECT_TRUE(Holder::gone);
    }
}
