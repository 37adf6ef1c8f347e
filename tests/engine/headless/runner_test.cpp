// The headless runner over the test build list: scripted input, the trace, errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/headless/inspect.h"
#include "engine/headless/runner.h"
#include "engine/runtime/runtime.h"

namespace fs = std::filesystem;

namespace {

// Drives the headless runner with scripts and checks its result code, error text, trace and engine
// state. A test fills the fixture's options, builds a runtime from them, then a runner on top of
// that runtime. It either calls run() for the whole script, or start() and then step() to look at
// the engine between frames. Script, trace and preferences share one folder per test, which is
// emptied before and removed after, and logging to stderr is off for the fixture's lifetime.
struct RunFixture {
    fs::path dir;
    eng::RunOptions o;
    std::string buildList = "build.json";
    RunFixture() {
        // Named after the running test, so different tests do not share files. The fixture can
        // therefore only be built inside a test.
        dir = fs::temp_directory_path() /
              ("kc-runner-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        o.tracePath = (dir / "trace.jsonl").string();
        eng::setLogToStderr(false);
    }
    ~RunFixture() {
        eng::setLogToStderr(true);
        fs::remove_all(dir);
    }
    /// The runtime a run drives: the test data, no art (nothing is drawn or laid out).
    std::unique_ptr<eng::Runtime> runtime() const {
        // Each call builds a new runtime from the current settings, so a different build list must
        // be set before it. Two runtimes in one test use the same preferences file.
        eng::RuntimeOptions r;
        r.contentRoots = {KC_TEST_DATA};
        r.buildList = buildList;
        r.prefsPath = (dir / "prefs.json").string();
        r.loadArt = false;
        return std::make_unique<eng::Runtime>(std::move(r));
    }
    // Writes the script and points the options at it, so the tests call it before they build the
    // runner. The file name is fixed, and a second call replaces the first script.
    std::string script(const std::string& text) {
        auto p = dir / "script.json";
        std::ofstream(p) << text;
        o.scriptPath = p.string();
        return p.string();
    }
    // One JSON value per line, in the order written. A missing file gives an empty list.
    std::vector<eng::Json> trace() const {
        std::vector<eng::Json> lines;
        std::ifstream in(o.tracePath);
        for (std::string l; std::getline(in, l);) lines.push_back(eng::Json::parse(l));
        return lines;
    }
    // Keeps events whose name starts with "scene." and joins each with its scene, as in
    // "scene.loaded main". Searching backwards from position 0 can match only at the very start.
    std::vector<std::string> sceneEvents() const {
        std::vector<std::string> out;
        for (auto& l : trace())
            if (l["event"].get<std::string>().rfind("scene.", 0) == 0)
                out.push_back(l["event"].get<std::string>() + " " + l["scene"].get<std::string>());
        return out;
    }
};

}  // namespace

TEST(Runner, AScriptSwitchesScenesAndTheTraceShowsIt) {
    RunFixture f;
    f.o.scriptPath = std::string(KC_TEST_DATA) + "/scripts/scene_switch.json";
    {
        auto rt = f.runtime();
        eng::HeadlessRunner runner(*rt, f.o);
        ASSERT_EQ(runner.run(), eng::RunOk) << runner.error();
    }
    // The main scene is loaded once and never unloaded: it becomes active again between one test
    // scene's unloading and the next one's loading.
    EXPECT_EQ(f.sceneEvents(),
              (std::vector<std::string>{
                  "scene.loaded main", "scene.activated main", "scene.loaded test_a",
                  "scene.activated test_a", "scene.unloaded test_a", "scene.activated main",
                  "scene.loaded test_b", "scene.activated test_b", "scene.unloaded test_b",
                  "scene.activated main", "scene.loaded test_a", "scene.activated test_a"}));
    // Deterministic: the frame of each line is the same in a second run.
    auto first = f.trace();
    // The second run writes to the same trace path, so the first trace has to be read before it
    // starts.
    auto rt2 = f.runtime();
    eng::HeadlessRunner again(*rt2, f.o);
    ASSERT_EQ(again.run(), eng::RunOk);
    EXPECT_EQ(f.trace(), first);
}

TEST(Runner, ScriptErrorsNameTheLineAndStepAndExitWithTwo) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{ \"steps\": [\n  { \"wait\": 1 },\n  { \"jump\": 2 }\n] }",
         "step 2 (line 3): unknown action \"jump\""},
        {"{ \"steps\": [ { \"wait\": -1 } ] }", "step 1 (line 1): \"wait\" takes seconds >= 0"},
        {"{ \"steps\": [\n{ \"tap\": [1] }\n] }", "step 1 (line 2): a point is"},
        {"{ \"steps\": [\n{ \"drag\": { \"path\": [[0,0],[1,1]] } }\n] }", "needs \"duration\""},
        {"{ \"steps\": [ { \"tap\": [1, 2], \"pointer\": \"nose\" } ] }",
         "\"pointer\" is a finger id"},
        {"{ \"steps\": [ { \"wait\": 1 }, ] }", "not valid JSON (at line 1"},
        {"[1, 2]", "a script is { \"steps\": [ ... ] }"},
        // Endless waits and numbers beyond their type are refused, not played.
        {"{ \"steps\": [ { \"wait\": 1.7e308 } ] }",
         "\"wait\" takes seconds >= 0 and at most 86400"},
        {"{ \"steps\": [ { \"wait\": 1e999 } ] }",
         "not valid JSON (at line 1, column 24: number overflow"},
        {"{ \"steps\": [ { \"waitActive\": \"A\", \"timeout\": 1e300 } ] }",
         "\"timeout\" is seconds > 0 and at most"},
        {"{ \"steps\": [ { \"waitFrames\": 4294967297 } ] }",
         "\"waitFrames\" takes a count from 0 to"},
        {"{ \"steps\": [ { \"drag\": { \"path\": [[0,0],[1,1]] }, \"duration\": 9.2e18 } ] }",
         "\"drag\" needs \"duration\" in seconds >= 0 and at most 86400"},
        {"{ \"steps\": [ { \"tap\": [1, 2], \"pointer\": 4294967296 } ] }",
         "\"pointer\" is a finger id"},
        {"{ \"steps\": [ { \"tap\": [1e300, 2] } ] }", "a point is"},
        {"{ \"steps\": [ { \"screen\": {} } ] }", "\"screen\" takes { \"dpi\": N"},
        {"{ \"steps\": [ { \"screen\": { \"dpi\": -1 } } ] }", "\"dpi\" takes dots per inch"},
        {"{ \"steps\": [ { \"screen\": { \"safeArea\": [0, 0, 10] } } ] }",
         "\"safeArea\" takes [x, y, width, height]"},
        {"{ \"steps\": [ { \"screen\": { \"size\": [1, 2] } } ] }", "unknown key \"size\""},
        // A shot's name becomes a file name: no way out of the shots folder.
        {"{ \"steps\": [ { \"shot\": \"../title\" } ] }", "\"shot\" takes a name of letters"},
        {"{ \"steps\": [ { \"shot\": \"\" } ] }", "\"shot\" takes a name"},
        // A played script is a file beside this one, nothing else.
        {"{ \"steps\": [ { \"play\": \"../script.json\" } ] }", "\"play\" takes the file name"},
        {"{ \"steps\": [ { \"play\": \"x/script.json\" } ] }", "\"play\" takes the file name"},
        {"{ \"steps\": [ { \"play\": \"missing.json\" } ] }", "\"play\": cannot read"},
        {"{ \"steps\": [ { \"play\": \"script.json\" } ] }", "nests scripts at most 4 deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new fixture for each case clears the same folder, so no file from the previous case
        // can be found by "play".
        RunFixture f;
        // Saved as script.json, which is why the last case plays itself and ends at the nesting
        // limit, while "missing.json" is not there to be read.
        f.script(c.text);
        auto rt = f.runtime();
        eng::HeadlessRunner runner(*rt, f.o);
        EXPECT_EQ(runner.run(), eng::RunScriptError);
        EXPECT_NE(runner.error().find(c.message), std::string::npos) << runner.error();
    }
}

TEST(Runner, AStepThatTimesOutEndsTheRunWithAClearMessage) {
    RunFixture f;
    f.script(
        "{ \"steps\": [\n { \"waitScene\": \"test_a\" },\n { \"waitScene\": \"nowhere\", "
        "\"timeout\": 0.5 }\n] }");
    auto rt = f.runtime();
    // Kept to read the engine's clock after the run.
    eng::Engine& e = rt->engine();
    eng::HeadlessRunner runner(*rt, f.o);
    EXPECT_EQ(runner.run(), eng::RunStepFailed);
    EXPECT_NE(runner.error().find(
                  "step 2 (line 3): scene \"nowhere\" did not open (gave up after 0.5 s)"),
              std::string::npos)
        << runner.error();
    EXPECT_EQ(f.trace().back()["event"], "script.failed");
    // The first wait takes almost no time, so the clock shows the second step's timeout. The
    // tolerance leaves room for a few frames.
    EXPECT_NEAR(e.time.unscaledTime, 0.5, 0.05);
}

TEST(Runner, PointersDragAlongTheirPathAndKeysLastAFrame) {
    RunFixture f;
    f.script(R"({ "steps": [
        { "waitScene": "test_a" },
        { "drag": { "path": [[0, 0], [100, 0], [100, 100]] }, "duration": 0.5, "pointer": 2 },
        { "key": "space" }
    ] })");
    auto rt = f.runtime();
    eng::Engine& e = rt->engine();
    eng::HeadlessRunner runner(*rt, f.o);
    // Started by hand instead of with run(), so that touches and keys can be sampled after every
    // frame.
    ASSERT_EQ(runner.start(), eng::RunOk);
    std::vector<eng::Vec2> seen;
    bool spaceSeen = false;
    // Enough frames for the scene wait, the half-second drag and the key press, with some left for
    // the key to be released.
    for (int i = 0; i < 80; ++i) {
        runner.step();
        for (auto& t : e.input.touches())
            if (t.fingerId == 2) seen.push_back(t.position);
        // Accumulated, because the press is reported for a single frame and would be lost by
        // looking only at the end.
        spaceSeen |= e.input.keyDown("space");
    }
    // Has to stop the test on failure, since the checks below index into the list.
    ASSERT_GT(seen.size(), 20u);
    EXPECT_EQ(seen.front(), (eng::Vec2{0, 0}));
    EXPECT_EQ(seen.back(), (eng::Vec2{100, 100}));
    // The path is 200 long, so after half the time the finger has gone 100 and is at (100, 0).
    // This shows that movement follows path length at an even pace.
    EXPECT_NEAR(seen[seen.size() / 2].x, 100, 10);  // half way along the path is its corner
    EXPECT_NEAR(seen[seen.size() / 2].y, 0, 10);
    EXPECT_TRUE(spaceSeen);
    EXPECT_FALSE(e.input.key("space"));
}

TEST(Runner, AScreenStepSetsTheDensityAndSafeAreaFromTheNextFrame) {
    RunFixture f;
    f.script(R"({ "steps": [
        { "waitFrames": 1 },
        { "screen": { "dpi": 400, "safeArea": [80, 0, 1200, 720] } },
        { "waitFrames": 1 }
    ] })");
    auto rt = f.runtime();
    eng::Engine& e = rt->engine();
    eng::HeadlessRunner runner(*rt, f.o);
    ASSERT_EQ(runner.start(), eng::RunOk);
    runner.step();
    // The first frame belongs to the wait, so the default density still holds; the next step()
    // applies the screen change.
    EXPECT_FLOAT_EQ(e.screen.dpi, 96);
    runner.step();
    EXPECT_FLOAT_EQ(e.screen.dpi, 400);
    EXPECT_EQ(e.screen.safeArea, (eng::Rect{80, 0, 1200, 720}));
}

TEST(Runner, AShotStepHandsItsNameOnBeforeTheFrameItKeeps) {
    RunFixture f;
    f.script(R"({ "steps": [ { "waitFrames": 2 }, { "shot": "two" }, { "waitFrames": 1 } ] })");
    std::vector<std::pair<std::string, int>> shots;
    auto rt = f.runtime();
    eng::Engine& e = rt->engine();
    // Records the frame count at the moment the name is handed over, and is set before the runner
    // is built from the options.
    f.o.onShot = [&](const std::string& name) { shots.push_back({name, int(e.time.frameCount)}); };
    eng::HeadlessRunner runner(*rt, f.o);
    ASSERT_EQ(runner.run(), eng::RunOk);
    // The wait has used two frames and the count is still 2, so the name arrives before the third
    // frame runs.
    EXPECT_EQ(shots, (std::vector<std::pair<std::string, int>>{{"two", 2}}));
}

TEST(Runner, AScriptPlaysAnotherInItsPlaceAndItsFaultsNameThatFile) {
    RunFixture f;
    // Lies beside the main script because "play" accepts a bare file name. The failing step sits
    // on the second line of this file.
    std::ofstream(f.dir / "part.json") << R"({ "steps": [ { "waitFrames": 2 },
        { "waitScene": "nowhere", "timeout": 0.1 } ] })";
    f.script(
        R"({ "steps": [ { "waitFrames": 1 }, { "play": "part.json" }, { "waitFrames": 1 } ] })");
    auto rt = f.runtime();
    eng::HeadlessRunner runner(*rt, f.o);
    EXPECT_EQ(runner.run(), eng::RunStepFailed);
    EXPECT_NE(runner.error().find("part.json step 2 (line 2)"), std::string::npos)
        << runner.error();
}

TEST(Runner, InspectListsObjectsComponentsFieldsAndStateApart) {
    RunFixture f;
    f.o.seconds = 0.05;
    auto rt = f.runtime();
    eng::Engine& e = rt->engine();
    eng::HeadlessRunner runner(*rt, f.o);
    ASSERT_EQ(runner.start(), eng::RunOk);
    runner.step();
    runner.step();
    std::ostringstream out;
    // Prints to a string stream so that the listing can be searched.
    eng::printInspect(e, out);
    EXPECT_NE(out.str().find("scene test_a (build index 1), active"), std::string::npos)
        << out.str();
    // Data fields come first and running state follows under "state". The expected text stops
    // before the number, so it does not depend on how many updates have run.
    EXPECT_NE(out.str().find("- SwitchAfter {\"nextScene\":\"test_b\"} state {\"updates\":"),
              std::string::npos)
        << out.str();
}

TEST(Runner, ABadBuildListStopsWithItsDataError) {
    RunFixture f;
    // Set before runtime() is called, which copies it into the runtime's options.
    f.buildList = "build_missing_scene.json";
    auto rt = f.runtime();
    eng::HeadlessRunner runner(*rt, f.o);
    // Building the runtime succeeds; the fault appears as a result code from run(), not as an
    // exception.
    EXPECT_EQ(runner.run(), eng::RunStartFailed);
    // The whole text is compared. The place counts from 0, so /scenes/1 is the second scene in the
    // list.
    EXPECT_EQ(
        runner.error(),
        "build_missing_scene.json: /scenes/1: an existing scene file, not \"scenes/gone.json\"");
}
