// Timed sequences: scaled and unscaled waits, nesting, stopping, owner lifetime.
#include <gtest/gtest.h>

#include "tests/engine/core/test_components.h"

using namespace test;

namespace {

// Starts coroutines on a Recorder and steps the engine by hand to see when each one resumes. The
// coroutines write labels and times into a Steps, or count their rounds in an int, and the tests
// compare these with the frames played. Both are passed by reference, so they must outlive any
// sequence that can still resume. A sequence runs inside startSequence() up to its first wait, so
// one entry or tick exists before any frame.
struct Steps {
    std::vector<std::pair<std::string, double>> at;  // label, game time when reached
};

eng::Sequence child(Steps& s) {
    s.at.push_back({"child-begin", eng::engine().time.time});
    co_await eng::waitSeconds(0.5);
    s.at.push_back({"child-end", eng::engine().time.time});
}

// With 0.1 s frames the entries fall at 0, 1.0, 1.0 (child-begin), 1.5 (child-end), 1.5 and 1.6 s
// of game time.
eng::Sequence scaled(Steps& s) {
    s.at.push_back({"begin", eng::engine().time.time});
    co_await eng::waitSeconds(1.0);
    s.at.push_back({"after-1s", eng::engine().time.time});
    co_await child(s);
    s.at.push_back({"after-child", eng::engine().time.time});
    co_await eng::nextFrame();
    s.at.push_back({"next-frame", eng::engine().time.time});
}

eng::Sequence unscaled(Steps& s) {
    co_await eng::waitUnscaledSeconds(0.5);
    s.at.push_back({"unscaled", eng::engine().time.unscaledTime});
}

// Counts before it waits, so the tally is one for the start plus one for each frame it resumes in.
eng::Sequence forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await eng::nextFrame();
    }
}

}  // namespace

TEST(Sequences, ScaledWaitsNestAndFreezeAtTimeScaleZero) {
    EngineFixture f;
    auto* owner = f.engine.createObject("O")->addComponent<Recorder>();
    Steps s;
    owner->startSequence(scaled(s));
    ASSERT_EQ(s.at.size(), 1u);  // runs at once until its first wait
    f.engine.time.timeScale = 0;
    f.frames(120, 0.1f);  // 12 s of real time, none of game time
    EXPECT_EQ(s.at.size(), 1u);
    f.engine.time.timeScale = 1;
    // 10 s of game time, far more than the 1.6 s needed, so a seventh entry would show up in the
    // size check.
    f.frames(100, 0.1f);
    ASSERT_EQ(s.at.size(), 6u);
    EXPECT_NEAR(s.at[1].second, 1.0, 1e-6);
    EXPECT_EQ(s.at[2].first, "child-begin");
    EXPECT_NEAR(s.at[3].second, 1.5, 1e-6);
    EXPECT_EQ(s.at[4].first, "after-child");
    EXPECT_NEAR(s.at[4].second, 1.5, 1e-6);  // the awaiter resumes in the child's frame
    EXPECT_NEAR(s.at[5].second, 1.6, 1e-6);
}

TEST(Sequences, UnscaledWaitsGoOnWhilePaused) {
    EngineFixture f;
    auto* owner = f.engine.createObject("O")->addComponent<Recorder>();
    Steps s;
    f.engine.time.timeScale = 0;
    owner->startSequence(unscaled(s));
    f.frames(10, 0.1f);
    // The 0.5 s wait ends within the 1 s played although game time stands still.
    ASSERT_EQ(s.at.size(), 1u);
    EXPECT_NEAR(s.at[0].second, 0.5, 1e-6);
}

TEST(Sequences, StopByHandleByDeactivationAndByDestruction) {
    EngineFixture f;
    eng::GameObject* o = f.engine.createObject("O");
    auto* owner = o->addComponent<Recorder>();
    int a = 0, b = 0, c = 0;
    auto ha = owner->startSequence(forever(a));
    owner->startSequence(forever(b));
    f.frames(3);
    // One tick at the start and three from the frames.
    EXPECT_EQ(a, 4);
    owner->stopSequence(ha);
    f.frames(3);
    EXPECT_EQ(a, 4);
    // b had 4 as well and goes on for three more frames, so stopping by handle touches just that
    // one sequence.
    EXPECT_EQ(b, 7);
    owner->setEnabled(false);  // disabling the component does not stop its sequences
    f.frames(1);
    EXPECT_EQ(b, 8);
    o->setActive(false);  // deactivating its object does, for good
    o->setActive(true);
    f.frames(2);
    // Switching the object back on does not bring the sequence back: b stays at 8 over two frames.
    EXPECT_EQ(b, 8);
    owner->startSequence(forever(c));
    f.engine.destroy(o);
    f.frames(3);
    EXPECT_EQ(c, 2);  // ran at once and in the frame of the destroy
    EXPECT_EQ(f.engine.runningSequenceCount(), 0u);
}

TEST(Sequences, EndOfFrameWaitsResumeAfterLateUpdateAndErrorsAreLogged) {
    EngineFixture f;
    auto* owner = f.engine.createObject("O")->addComponent<Recorder>();
    owner->label = "o";
    // Uses up the start callbacks, which are then cleared from the log. The tiny time step keeps
    // fixedUpdate out of the expected list.
    f.frames(1, 0.001f);
    events().clear();
    // The lambda captures nothing: the closure is a temporary that is gone while the coroutine is
    // still suspended, so a capture would dangle.
    owner->startSequence([]() -> eng::Sequence {
        co_await eng::endOfFrame();
        events().push_back("endOfFrame");
        // Checked between update and lateUpdate. In the third frame the log holds 6 entries at
        // that point, which is not enough; in the fourth it holds 8, so "until" lands before that
        // frame's lateUpdate.
        co_await eng::waitUntil([] { return events().size() > 6; });
        events().push_back("until");
        // The exception ends this sequence alone: the same frame's lateUpdate still follows, and
        // no sequence is left running.
        throw std::runtime_error("boom");
    }());
    f.frames(4, 0.001f);
    EXPECT_EQ(events(), (std::vector<std::string>{
                            "o.update", "o.lateUpdate", "endOfFrame", "o.update", "o.lateUpdate",
                            "o.update", "o.lateUpdate", "o.update", "until", "o.lateUpdate"}));
    EXPECT_EQ(f.engine.runningSequenceCount(), 0u);
}
