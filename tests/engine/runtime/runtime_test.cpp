// The runtime: the module's hooks around the main scene, the order of a frame's parts, and
// how a run ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"

namespace test {
// Declared by hand instead of through a header, so the signature has to stay the same as the
// definition's or the test will not link.
void registerSwitchAfter(eng::TypeRegistry& registry);
}  // namespace test

namespace {

// A game of one component type that says when the runtime calls it.
struct Recorder : eng::RuntimeModule {
    // Not owned. The vector must outlive the runtime, because stop still writes to it while the
    // runtime is being destroyed.
    std::vector<std::string>* log;
    explicit Recorder(std::vector<std::string>& l) : log(&l) {}
    void registerTypes(eng::TypeRegistry& registry) override {
        test::registerSwitchAfter(registry);
        log->push_back("register");
    }
    void start(eng::Engine& e) override {
        // The scene count places the hook in the order of events: 0 here means the main scene is
        // not open yet, and a count above 0 in stop means the scenes have not gone yet.
        log->push_back("start, scenes open: " + std::to_string(e.scenes.sceneCount()));
    }
    void stop(eng::Engine& e) override {
        log->push_back("stop, scenes open: " + std::to_string(e.scenes.sceneCount()));
    }
};

// buildList keeps its default here; the test of a bad list replaces it before the runtime is
// built.
eng::RuntimeOptions testOptions(std::vector<std::string>& log) {
    eng::RuntimeOptions o;
    o.contentRoots = {KC_TEST_DATA};
    o.persistPreferences = false;
    o.loadArt = false;
    o.game = std::make_unique<Recorder>(log);
    return o;
}

TEST(Runtime, TheGameIsSetUpBeforeTheMainSceneAndTakenDownBeforeTheScenesGo) {
    std::vector<std::string> log;
    {
        // The inner block destroys the runtime before the log is compared; otherwise the "stop"
        // entry would not be there yet.
        eng::Runtime rt(testOptions(log));
        EXPECT_FALSE(rt.frame(0.02));  // not started: no frame
        ASSERT_TRUE(rt.start()) << rt.error();
        rt.setInputSource([&](eng::Engine& e, double dt) {
            // The input source runs before the frame is counted, so the coming frame is frameCount
            // + 1. After the frame the count has gone up, and both hooks name the first frame 1.
            log.push_back("input at frame " + std::to_string(e.time.frameCount + 1));
            return true;
        });
        rt.addAfterFrame([&](eng::Engine& e) {
            log.push_back("after frame " + std::to_string(e.time.frameCount));
        });
        EXPECT_TRUE(rt.frame(0.02));
        rt.engine().app.quit();
        EXPECT_FALSE(rt.frame(0.02));  // the frame runs; the game asked to quit
    }
    EXPECT_EQ(log, (std::vector<std::string>{
                       "register", "start, scenes open: 0", "input at frame 1", "after frame 1",
                       "input at frame 2", "after frame 2", "stop, scenes open: 2"}));
}

TEST(Runtime, AnInputSourceThatEndsTheRunStopsBeforeTheFrame) {
    std::vector<std::string> log;
    eng::Runtime rt(testOptions(log));
    ASSERT_TRUE(rt.start()) << rt.error();
    // Returning false ends the run ahead of the frame itself, so the count stays at 0.
    rt.setInputSource([](eng::Engine&, double) { return false; });
    EXPECT_FALSE(rt.frame(0.02));
    EXPECT_EQ(rt.engine().time.frameCount, 0u);
}

TEST(Runtime, ABadBuildListFailsTheStartWithItsDataError) {
    std::vector<std::string> log;
    auto o = testOptions(log);
    o.buildList = "build_missing_scene.json";
    // The options own the game through a unique_ptr, so they can be moved but not copied.
    eng::Runtime rt(std::move(o));
    EXPECT_FALSE(rt.start());
    // The message gives the file, then the place inside it: /scenes/1 is the second entry, as the
    // index starts at 0.
    EXPECT_EQ(
        rt.error(),
        "build_missing_scene.json: /scenes/1: an existing scene file, not \"scenes/gone.json\"");
    EXPECT_EQ(log, (std::vector<std::string>{"register"}));  // the game never started
}

}  // namespace
