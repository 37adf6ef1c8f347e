// The parents' corner's settings beside the saved flags, its reset that asks first, and a
// store that survives the game being killed while it writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/preferences.h"
#include "engine/render/ui_events.h"
#include "game/flow/persistent_data.h"
#include "game/parents/reset_saved_data.h"
#include "tests/game/game_test_module.h"
#include "tests/support/temp_dir.h"

using kc::PersistentData;
namespace fs = std::filesystem;

namespace {

struct SettingsRun {
    fs::path dir = ::test::uniqueTempPath("kc-parents");
    std::unique_ptr<eng::Runtime> runtime;
    explicit SettingsRun(const std::string& stored) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "prefs.json") << stored;
        eng::RuntimeOptions o = test::gameTestOptions({KC_TEST_DATA}, {"flow/main.json"});
        o.persistPreferences = true;
        o.prefsPath = (dir / "prefs.json").string();
        runtime = std::make_unique<eng::Runtime>(std::move(o));
        EXPECT_TRUE(runtime->start()) << runtime->error();
    }
    ~SettingsRun() {
        runtime.reset();
        fs::remove_all(dir);
    }
};

}  // namespace

TEST(ParentsSettings, StoredValuesReadWithinTheirRangesAndTheGameAsItWasOtherwise) {
    struct Case {
        const char* stored;
        int sound, music;
        bool calm;
    } cases[] = {
        {"{}", 100, 100, false},  // a fresh install: the game as it always was
        {R"({"SOUND_VOLUME": 25, "MUSIC_VOLUME": 0, "CALM_PLAY": 1})", 25, 0, true},
        // Edited by hand or by something else: never muted or calm by accident.
        {R"({"SOUND_VOLUME": 250, "MUSIC_VOLUME": -5, "CALM_PLAY": 2})", 100, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SettingsRun run(c.stored);
        EXPECT_EQ(PersistentData::SoundVolume(), c.sound);
        EXPECT_EQ(PersistentData::MusicVolume(), c.music);
        EXPECT_EQ(PersistentData::CalmPlay(), c.calm);
    }
}

TEST(ParentsSettings, WritesAreKeptInRangeAndResetAllBringsTheDefaultsBack) {
    SettingsRun run("{}");
    PersistentData::SoundVolume(130);
    PersistentData::MusicVolume(-1);
    PersistentData::CalmPlay(true);
    EXPECT_EQ(run.runtime->engine().prefs.getInt("SOUND_VOLUME"), 100);
    EXPECT_EQ(PersistentData::MusicVolume(), 0);
    EXPECT_FALSE(PersistentData::SetSetting("VOLUME", 3));
    EXPECT_FALSE(run.runtime->engine().prefs.hasKey("VOLUME"));
    PersistentData::ResetAll();
    EXPECT_EQ(PersistentData::SoundVolume(), 100);
    EXPECT_EQ(PersistentData::MusicVolume(), 100);
    EXPECT_FALSE(PersistentData::CalmPlay());
}

TEST(ResetSavedData, AsksFirstAndOnlyYesErasesAnything) {
    SettingsRun run(R"({"GAME_FINISHED": 1, "CALM_PLAY": 1})");
    eng::Engine& e = run.runtime->engine();
    eng::GameObject* root = e.createObject("Reset");
    auto button = [&](const char* name) {
        eng::GameObject* o = e.createObject(name, root);
        return eng::Ref<eng::ui::Button>(o->addComponent<eng::ui::Button>());
    };
    eng::GameObject* confirm = e.createObject("Question", root);
    eng::GameObject* done = e.createObject("Done", root);
    auto ask = button("Ask");
    auto yes = button("Yes");
    auto no = button("No");
    yes->gameObject().setParent(confirm);
    no->gameObject().setParent(confirm);
    root->setActive(false);
    auto* reset = root->addComponent<kc::ResetSavedData>();
    reset->ask = ask;
    reset->confirm = confirm;
    reset->yes = yes;
    reset->no = no;
    reset->done = done;
    root->setActive(true);
    EXPECT_FALSE(confirm->activeSelf());
    EXPECT_FALSE(done->activeSelf());

    reset->Answer(true);  // a "yes" that was never asked for
    EXPECT_TRUE(PersistentData::GameWasFinished());

    ask->click();
    EXPECT_TRUE(confirm->activeSelf());
    EXPECT_FALSE(ask->gameObject().activeSelf());
    no->click();
    EXPECT_FALSE(confirm->activeSelf());
    EXPECT_TRUE(ask->gameObject().activeSelf());
    EXPECT_FALSE(done->activeSelf());
    EXPECT_TRUE(PersistentData::GameWasFinished());
    EXPECT_TRUE(PersistentData::CalmPlay());

    ask->click();
    yes->click();
    EXPECT_FALSE(PersistentData::GameWasFinished());
    EXPECT_FALSE(PersistentData::CalmPlay());
    EXPECT_TRUE(done->activeSelf());
    EXPECT_FALSE(confirm->activeSelf());
}

// A run killed at any moment of a save leaves the last whole store: never a cut one.
TEST(ParentsSettings, AStoreKilledWhileItIsWrittenIsWholeAfterwards) {
    fs::path dir = ::test::uniqueTempPath("kc-parents-kill");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "prefs.json").string();
    for (int round = 0; round < 5; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            eng::Preferences prefs(std::make_unique<eng::FilePreferenceStorage>(file));
            for (int i = 0;; ++i) {
                // Many keys, so that a write takes long enough to be cut.
                for (int k = 0; k < 200; ++k) prefs.setInt("KEY_" + std::to_string(k), i);
                prefs.setInt("SOUND_VOLUME", i % 101);
                prefs.save();
            }
        }
        // Once a first store is there (a slow build may take a while), at a different moment
        // of the saves each round.
        for (int wait = 0; wait < 500 && !fs::exists(file); ++wait) usleep(10000);
        usleep(3000 + 7000 * round);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        std::vector<std::string> dropped;
        bool broken = true;
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const auto values = eng::Preferences::parse(bytes, dropped, broken);
        EXPECT_FALSE(broken) << "round " << round;
        EXPECT_EQ(values.size(), 201u) << "round " << round;
    }
    fs::remove_all(dir);
}
