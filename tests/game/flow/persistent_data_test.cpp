// Saved flags across runs and the platform questions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "game/flow/persistent_data.h"
#include "tests/game/game_test_module.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

using kc::PersistentData;
namespace fs = std::filesystem;

namespace {
// One run of the game with its preferences kept at `prefs`. A second GameRun on the same path acts
// as a restart, since flags can only come back through the file. `runtime` must stay declared
// before `e`: members are initialised in that order, and `e` refers to the engine inside it.
struct GameRun {
    std::unique_ptr<eng::Runtime> runtime;
    eng::Engine& e;
    explicit GameRun(const fs::path& prefs) : runtime(make(prefs)), e(runtime->engine()) {
        EXPECT_TRUE(runtime->start()) << runtime->error();
    }
    static std::unique_ptr<eng::Runtime> make(const fs::path& prefs) {
        eng::RuntimeOptions o = test::gameTestOptions({KC_TEST_DATA}, {"flow/main.json"});
        // gameTestOptions keeps preferences in memory, so saving has to be switched on here.
        o.persistPreferences = true;
        o.prefsPath = prefs.string();
        return std::make_unique<eng::Runtime>(std::move(o));
    }
};
// Gives a path whose folder does not exist, which acts as a fresh install. A test that writes the
// file itself has to create the folder first.
fs::path tempPrefs() {
    auto p = ::test::uniqueTempPath("kc-flags") / "prefs.json";
    fs::remove_all(p.parent_path());
    return p;
}
}  // namespace

TEST(PersistentData, FlagsSurviveARestartAndResetAllClearsThem) {
    auto file = tempPrefs();
    {
        // The block ends this run before the next one opens the same file.
        GameRun run(file);
        EXPECT_FALSE(PersistentData::FirstLaunchComplete());  // a fresh install
        EXPECT_FALSE(PersistentData::GameWasStarted());
        EXPECT_FALSE(PersistentData::HasDonated());
        run.e.createObject("Saver")->addComponent<kc::SaveFirstLaunchComplete>();
        PersistentData::GameWasStarted(true);
        run.runtime->frame(1.0 / 60);
    }
    {
        GameRun run(file);
        EXPECT_TRUE(PersistentData::FirstLaunchComplete());
        EXPECT_TRUE(PersistentData::GameWasStarted());
        EXPECT_FALSE(PersistentData::GameWasFinished());
        // Capturing starts only here, so start-up messages cannot disturb the exact comparison of
        // the lines.
        test::LogCapture log(eng::LogLevel::Message);
        PersistentData::ResetAll();
        EXPECT_EQ(log.lines, (std::vector<std::string>{"RESET ALL SAVED DATA"}));
        EXPECT_FALSE(PersistentData::GameWasStarted());
    }
    GameRun run(file);  // saved at once, without a frame
    EXPECT_FALSE(PersistentData::FirstLaunchComplete());
}

TEST(PersistentData, ANumberOtherThanOneReadsFalse) {
    auto file = tempPrefs();
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the run starts.
    std::ofstream(file) << R"({ "GAME_FINISHED": 2, "HAS_DONATED": 1 })";
    GameRun run(file);
    EXPECT_FALSE(PersistentData::GameWasFinished());
    EXPECT_TRUE(PersistentData::HasDonated());
}

TEST(PlatformConfig, QuitAndDonateFollowThePlatformAndTheEditorOverride) {
    struct Case {
        int platform;
        bool editor, override_;
        int simulated;
        bool quittable, donate;
    };
    const Case cases[] = {
        {13, false, false, 0, true, false},    // desktop Linux
        {16, true, false, 0, true, false},     // editor on Linux
        {16, true, true, 11, false, true},     // editor pretending to be Android
        {13, false, true, 11, true, false},    // the override only works in the editor
        {8, false, false, 0, false, true},     // iPhone
        {100, false, false, 0, false, false},  // the web: neither
    };
    auto file = tempPrefs();
    for (const Case& c : cases) {
        // Each case gets a run of its own, so no PlatformConfig from an earlier row is left to
        // hold `instance`.
        GameRun run(file);
        run.e.app.platform = c.platform;
        run.e.app.isEditor = c.editor;
        auto* pc = run.e.createObject("Platform")->addComponent<kc::PlatformConfig>();
        // Both override fields are set after the component was added, so the two questions must
        // work out their answers when called. In the third row the real platform is 16 but 11
        // decides; in the fourth the editor is off and 13 still decides.
        pc->overridePlatformInEditor = c.override_;
        pc->simulatedEditorPlatform = c.simulated;
        EXPECT_EQ(kc::PlatformConfig::instance.get(), pc);
        EXPECT_EQ(pc->isQuittable(), c.quittable) << c.platform;
        EXPECT_EQ(pc->isDonatePossible(), c.donate) << c.platform;
    }
}
