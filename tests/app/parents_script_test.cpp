// The parents' corner on the game's own content: the way in through the parental gate, calm
// play in a real step and at the door, and the volumes reaching the mixer across a restart.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_service.h"
#include "engine/core/random.h"
#include "engine/render/ui_graphics.h"
#include "game/donation/parental_gate.h"
#include "game/flow/game_scene_manager.h"
#include "game/flow/game_state.h"
#include "game/flow/persistent_data.h"
#include "game/parents/open_parents_corner.h"
#include "game/parents/setting_choice.h"
#include "game/parents/sound_settings.h"
#include "tests/app/app_run.h"

namespace {

void writePrefs(const test::AppRun& app, const std::string& json) {
    std::ofstream(app.settings.prefsPath) << json;
}

std::vector<eng::Json> readTrace(const std::string& path) {
    std::vector<eng::Json> out;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) out.push_back(eng::Json::parse(l));
    return out;
}

std::vector<std::string> errorsOf(const std::vector<eng::Json>& trace) {
    std::vector<std::string> errors;
    for (const auto& j : trace)
        if (j["event"] == "log" && j["level"] == "error") errors.push_back(j["text"]);
    return errors;
}

// Drives a run frame by frame so that the test can move the kitchen clock on under it.
struct SteppedRun {
    test::AppRun app;
    std::unique_ptr<eng::HeadlessRunner> runner;
    int start() {
        app.runtime = std::make_unique<eng::Runtime>(std::move(app.settings));
        runner = std::make_unique<eng::HeadlessRunner>(*app.runtime, app.options);
        return runner->start();
    }
    eng::Engine& engine() { return app.runtime->engine(); }
    /// Frames until the script ends (or `frames` pass without one), `each` before every frame.
    eng::ScriptPlayer::Status play(const std::function<void()>& each, int frames = 1 << 20) {
        eng::ScriptPlayer::Status s = eng::ScriptPlayer::Status::Running;
        for (int i = 0; i < frames && s == eng::ScriptPlayer::Status::Running; ++i) {
            each();
            s = runner->step();
        }
        return s;
    }
};

// The clock is long past its end in every frame: only calm play keeps the step from being lost.
void clockLongPast(eng::Engine&) {
    if (kc::GameState* gs = kc::GameState::instance.get()) {
        gs->isSessionStarted = true;
        gs->currentTimePassed = 10 * gs->maxTime;
    }
}

}  // namespace

TEST(CalmPlay, WinsATaskStepWithTheClockHiddenAndNoDoorbellWhileWithoutItTheStepIsLost) {
    for (bool calm : {true, false}) {
        SCOPED_TRACE(calm ? "calm play" : "the clock as always");
        SteppedRun run;
        run.app.settings.buildList = "builds/tofu.json";
        if (calm)
            run.app.options.scriptPath = std::string(KC_SOURCE_CONTENT) + "/scripts/tofu.json";
        writePrefs(run.app, calm ? R"({"CALM_PLAY": 1})" : "{}");
        ASSERT_EQ(run.start(), eng::RunOk);
        bool clockSeen = false, doorbellSeen = false;
        auto each = [&] {
            clockLongPast(run.engine());
            if (eng::GameObject* c = run.engine().find("Kitchen Clock"))
                clockSeen = clockSeen || c->activeInHierarchy();
            doorbellSeen = doorbellSeen || run.engine().find("DoorbellRing(Clone)") != nullptr;
        };
        // Without calm play the clock's end brings the doorbells within a few seconds.
        const auto status = run.play(each, calm ? 1 << 20 : 240);
        if (calm) {
            EXPECT_EQ(status, eng::ScriptPlayer::Status::Done);
        }
        EXPECT_EQ(clockSeen, !calm);
        EXPECT_EQ(doorbellSeen, !calm);
        run.runner.reset();
        const auto trace = readTrace(run.app.options.tracePath);
        std::vector<std::string> requested;
        for (const auto& j : trace)
            if (j["event"] == "scene.requested") requested.push_back(j["scene"]);
        if (calm) {
            // The tofu step's own success scene, never the door of a lost game.
            EXPECT_EQ(requested, (std::vector<std::string>{"step_tofu", "timer"}));
            EXPECT_EQ(errorsOf(trace), std::vector<std::string>{});
        }
    }
}

TEST(CalmPlay, TheDoorWelcomesTheDinnerWhateverTheClockAndAnEarlierLostGameSay) {
    SteppedRun run;
    run.app.settings.buildList = "builds/door.json";
    run.app.options.scriptPath = std::string(KC_SOURCE_CONTENT) + "/scripts/door_won.json";
    writePrefs(run.app, R"({"CALM_PLAY": 1})");
    ASSERT_EQ(run.start(), eng::RunOk);
    EXPECT_EQ(run.play([&] {
        clockLongPast(run.engine());
        if (kc::GameState* gs = kc::GameState::instance.get()) gs->isGameLost = true;
    }),
              eng::ScriptPlayer::Status::Done);
    run.runner.reset();
    std::vector<std::string> requested;
    for (const auto& j : readTrace(run.app.options.tracePath))
        if (j["event"] == "scene.requested") requested.push_back(j["scene"]);
    EXPECT_NE(std::find(requested.begin(), requested.end(), "end_win"), requested.end());
}

TEST(ParentsScript, OpensTheCornerThroughTheGateChoosesFrenchAndCalmPlayAndNoKeepsThem) {
    for (const auto& [w, h] : {std::pair{1280, 720}, {960, 720}, {1680, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        test::AppRun app;
        app.settings.buildList = "builds/parents.json";
        app.settings.width = w;
        app.settings.height = h;
        app.options.scriptPath = std::string(KC_SOURCE_CONTENT) + "/scripts/parents.json";
        const std::string prefsPath = app.settings.prefsPath;
        std::string error;
        ASSERT_EQ(app.run(error), eng::RunOk) << error;
        std::vector<std::string> events;
        const auto trace = readTrace(app.options.tracePath);
        for (const auto& j : trace) {
            const std::string ev = j["event"];
            if (ev.rfind("gate.", 0) == 0 || ev.rfind("settings.reset", 0) == 0)
                events.push_back(ev);
            if (ev == "scene.loaded") events.push_back(j["scene"]);
        }
        EXPECT_EQ(events, (std::vector<std::string>{"main", "title", "gate.asked", "gate.passed",
                                                    "parents", "parents", "settings.reset.asked",
                                                    "settings.reset.answered", "title"}));
        EXPECT_EQ(errorsOf(trace), std::vector<std::string>{});
        // Saved as it was chosen, and still there after "no".
        std::ifstream in(prefsPath);
        const eng::Json saved = eng::Json::parse(in);
        EXPECT_EQ(saved.value("CALM_PLAY", -1), 1);
        EXPECT_EQ(saved.value("MUSIC_VOLUME", -1), 25);
        EXPECT_EQ(saved.value("language", ""), "fr");
        // The title the corner went back to speaks French.
        eng::GameObject* button = app.runtime->engine().find("Grown-ups Button");
        ASSERT_NE(button, nullptr);
        auto* label = button->find("Label")->getComponent<eng::ui::Text>();
        EXPECT_EQ(label->text, "Parents");
    }
}

// A child at the keypad: every opening gets random taps on the digits until the gate closes
// itself; none of them ever opens the corner.
TEST(ParentsGate, RandomTapsNeverOpenTheCorner) {
    SteppedRun run;
    run.app.settings.buildList = "builds/parents.json";
    run.app.options.seconds = 1e6;
    ASSERT_EQ(run.start(), eng::RunOk);
    run.play([] {}, 30);
    auto* opener = run.engine().findObjectOfType<kc::OpenParentsCorner>();
    ASSERT_NE(opener, nullptr);
    kc::ParentalGate* gate = opener->gate.get();
    ASSERT_NE(gate, nullptr);
    eng::Random child;
    child.setSeed(20);
    int taps = 0;
    for (int opening = 0; opening < 300; ++opening) {
        opener->Open();
        ASSERT_TRUE(gate->asking);
        int tapsThisOpening = 0;
        while (gate->asking && tapsThisOpening < 100) {
            gate->keys[size_t(child.range(0, 10))]->click();
            ++tapsThisOpening;
        }
        // Three wrong numbers of four digits at most, then it closes by itself.
        EXPECT_FALSE(gate->asking);
        EXPECT_LE(tapsThisOpening, gate->attemptsPerOpening * gate->digitCount);
        taps += tapsThisOpening;
        run.play([] {}, 1);
    }
    run.play([] {}, 5);
    EXPECT_EQ(run.engine().scenes.activeScene()->name(), "title");
    EXPECT_GT(taps, 300);
}

TEST(SoundSettingsRun, AVolumeStepReachesTheMixerAndSurvivesARestart) {
    auto volumes = [](eng::Engine&) {
        eng::AudioMixer& m = eng::AudioService::current()->mixer();
        return std::pair{m.groupVolume(eng::kMasterGroup),
                         m.groupVolume(m.findGroup(kc::SoundSettings::kMusicSettingGroup))};
    };
    std::filesystem::path keep = test::uniqueTempPath("kc-parents-prefs");
    std::filesystem::create_directories(keep);
    const std::string prefs = (keep / "prefs.json").string();
    for (int run = 0; run < 2; ++run) {
        SteppedRun r;
        r.app.settings.buildList = "builds/parents.json";
        r.app.settings.prefsPath = prefs;
        r.app.options.seconds = 1e6;
        ASSERT_EQ(r.start(), eng::RunOk);
        r.play([] {}, 3);
        if (run == 0) {
            EXPECT_EQ(volumes(r.engine()), (std::pair{1.0f, 1.0f}));  // the game as it always was
            // As the corner's keys set them (the title is open here).
            kc::PersistentData::MusicVolume(25);
            kc::PersistentData::SoundVolume(50);
            r.play([] {}, 2);
        }
        // Music hangs from its own root, not from master (the sound volume), and the other
        // way round.
        eng::AudioMixer& m = eng::AudioService::current()->mixer();
        const eng::GroupId setting = m.findGroup(kc::SoundSettings::kMusicSettingGroup);
        EXPECT_EQ(m.groupParent(m.findGroup("music")), setting);
        EXPECT_EQ(m.groupParent(setting).index, -1);
        EXPECT_EQ(m.groupParent(m.findGroup("voices")), eng::kMasterGroup);
        // Music at a quarter step, sound at half, each squared.
        EXPECT_FLOAT_EQ(volumes(r.engine()).first, 0.25f);
        EXPECT_FLOAT_EQ(volumes(r.engine()).second, 0.0625f);
    }
    std::filesystem::remove_all(keep);
}

// The whole won game in calm play: nothing in it leans on the clock being there.
TEST(CalmPlay, TheWonGamePlaysToTheDinnerWithoutAClock) {
    test::AppRun app;
    app.options.scriptPath = std::string(KC_SOURCE_CONTENT) + "/scripts/game_won.json";
    writePrefs(app, R"({"CALM_PLAY": 1})");
    std::string error;
    ASSERT_EQ(app.run(error), eng::RunOk) << error;
    const auto trace = readTrace(app.options.tracePath);
    bool dinner = false;
    for (const auto& j : trace)
        dinner = dinner || (j["event"] == "scene.loaded" && j["scene"] == "end_win");
    EXPECT_TRUE(dinner);
    EXPECT_EQ(errorsOf(trace), std::vector<std::string>{});
}

// On the web only one language's voice lines are loaded: choosing another asks for them,
// and when the page must reload to fetch them the corner does not open itself again.
TEST(ParentsLanguage, ChoosingALanguageAsksForItsVoiceLinesFirst) {
    for (bool atHand : {true, false}) {
        SCOPED_TRACE(atHand ? "voice lines at hand" : "the page reloads for them");
        SteppedRun run;
        run.app.settings.buildList = "builds/parents.json";
        run.app.options.seconds = 1e6;
        ASSERT_EQ(run.start(), eng::RunOk);
        std::vector<std::string> asked;
        run.engine().app.contentPartLoader = [&](const std::string& part) {
            asked.push_back(part);
            return atHand;
        };
        run.play([] {}, 3);
        kc::GameSceneManager::instance->LoadScene("parents");
        run.play([] {}, 3);
        eng::GameObject* french = run.engine().find("Language French");
        ASSERT_NE(french, nullptr);
        french->getComponent<kc::LanguageChoice>()->Choose();
        run.play([] {}, 3);
        EXPECT_EQ(asked, std::vector<std::string>{"voice/fr"});
        EXPECT_EQ(run.engine().prefs.getString("language"), "fr");
        int cornerLoads = 0;
        run.runner.reset();
        for (const auto& j : readTrace(run.app.options.tracePath))
            cornerLoads += j["event"] == "scene.loaded" && j["scene"] == "parents";
        EXPECT_EQ(cornerLoads, atHand ? 2 : 1);
    }
}
