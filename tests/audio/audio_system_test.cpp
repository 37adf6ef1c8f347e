// The audio system: set-up in the main scene, refused requests, the trace of plays, and a run
// of the headless runner whose trace tells what was heard.
#include <fstream>

#include "engine/headless/runner.h"
#include "engine/runtime/runtime.h"
#include "tests/audio/audio_fixture.h"

namespace test {

/// Rings its sound once a second of game time.
class RingEverySecond : public eng::Component {
    KC_COMPONENT(RingEverySecond)
public:
    eng::AssetRef<kc::audio::SoundDefinition> sound;
    float waited = 0;
    static void describe(eng::Fields<RingEverySecond>& f) { KC_FIELDS(f, sound); }
    void update() override {
        waited += eng::engine().time.deltaTime;
        if (waited < 1) return;
        waited -= 1;
        kc::audio::AudioSystem::Play(sound, gameObject(), 1, 1);
    }
};
void registerRingEverySecond(eng::TypeRegistry& registry) {
    eng::registerComponents<RingEverySecond>(registry);
}

namespace {

using kc::audio::AudioSystem;
using kc::audio::AudioSystemState;
using kc::audio::SoundInstance;

using AudioSystemTest = AudioLibTest;

TEST_F(AudioSystemTest, SetsUpItsContainersInTheMainSceneBeforeTheFirstUpdates) {
    EXPECT_FALSE(state().IsSetUp());  // Init came before the main scene opened
    frame();
    ASSERT_TRUE(state().IsSetUp());
    eng::Scene* main = engine.scenes.sceneAt(0);
    EXPECT_EQ(state().playersContainer.get(), main->find("__SOUND_PLAYERS"));
    eng::GameObject* instances = main->find("__SOUND_INSTANCES");
    ASSERT_NE(instances, nullptr);
    ASSERT_EQ(instances->childCount(), 1u + AudioSystemState::kPoolSize);
    EXPECT_EQ(instances->child(0), state().instanceTemplate.get());
    for (size_t i = 1; i < instances->childCount(); ++i) {
        eng::GameObject* c = instances->child(i);
        SCOPED_TRACE(c->name());
        EXPECT_EQ(c->name(), "Audio Source " + std::to_string(i - 1));
        EXPECT_FALSE(c->activeSelf());
        auto* inst = c->getComponent<SoundInstance>();
        ASSERT_NE(inst, nullptr);
        EXPECT_EQ(&inst->audioSource->gameObject(), c);  // its own source, not the template's
    }
    EXPECT_EQ(freeInPool(), size_t(AudioSystemState::kPoolSize));
}

TEST_F(AudioSystemTest, EditorModeMakesASmallerPoolAndInitAgainReplacesTheState) {
    for (bool editor : {true, false}) {
        engine.app.isEditor = editor;
        AudioSystem::Init();  // the main scene is open: set up at once
        frame();              // the previous state's objects go at the end of the frame
        EXPECT_EQ(freeInPool(),
                  size_t(editor ? AudioSystemState::kEditorPoolSize : AudioSystemState::kPoolSize));
        EXPECT_EQ(engine.scenes.sceneAt(0)->rootObjects().size(), 3u);  // owner + 2 containers
    }
}

TEST_F(AudioSystemTest, PlayBeforeTheFirstFrameSetsUpAtOnce) {
    // As a component of the main scene that plays when it wakes.
    SoundInstance* s = AudioSystem::Play(definition("early"), *owner);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(state().IsSetUp());
    EXPECT_EQ(liveInPool(), 1u);
    frame();
    EXPECT_EQ(engine.scenes.sceneAt(0)->rootObjects().size(), 3u);  // set up once only
}

TEST_F(AudioSystemTest, RefusedRequestsReturnNothingAndSayWhy) {
    frame();
    struct Case {
        const char* reason;
        void (*arrange)();
        bool withDefinition;
    };
    const Case cases[] = {
        {"no definition", [] {}, false},
        {"audio off", [] { AudioSystem::state->isAudioEnabled = false; }, true},
        {"audio off", [] { AudioSystem::Shutdown(); }, true},  // no state at all
    };
    auto d = definition("nope");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        trace.clear();
        c.arrange();
        const size_t free = AudioSystem::state ? freeInPool() : 0;
        EXPECT_EQ(AudioSystem::Play(c.withDefinition ? d : nullptr, *owner), nullptr);
        EXPECT_EQ(AudioSystem::state ? freeInPool() : 0, free);
        ASSERT_EQ(events("sound.refused").size(), 1u);
        EXPECT_EQ(events("sound.refused")[0].value("reason", ""), c.reason);
        EXPECT_EQ(events("sound.refused")[0].value("owner", ""), "Owner");
        EXPECT_TRUE(events("sound.play").empty());
    }
    ASSERT_EQ(warnings.size(), 1u);  // the missing definition, naming the caller
    EXPECT_NE(warnings[0].find("'Owner'"), std::string::npos) << warnings[0];
}

TEST_F(AudioSystemTest, TraceTellsWhatPlayedAndForWhom) {
    eng::GameObject* peeler = engine.createObject("Peeler", owner);
    auto d = definition("scrape", {clip("scrape_a")});
    d->minVolume = 0.2f, d->maxVolume = 0.6f, d->minPitch = 1, d->maxPitch = 2;
    d->fadeInTime = 0.5f;  // traced at the level it fades in to
    AudioSystem::Play(d, *peeler, 0.5f, 0.25f);
    const auto plays = events("sound.play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0], (eng::Json{{"definition", "scrape"},
                                   {"clip", "scrape_a"},
                                   {"volume", 0.4},
                                   {"pitch", 1.25},
                                   {"owner", "Owner/Peeler"}}));
}

TEST_F(AudioSystemTest, ShutdownEndsEverySoundAndTakesTheContainersAway) {
    int ended = 0;
    for (int i = 0; i < 3; ++i)
        AudioSystem::PlayFollowing(definition("loop", 5), *owner)->onDestroyed = [&ended] {
            ++ended;
        };
    AudioSystem::Shutdown();
    EXPECT_EQ(ended, 3);
    frame();
    EXPECT_EQ(engine.scenes.sceneAt(0)->rootObjects().size(), 1u);
    EXPECT_EQ(AudioSystem::Play(definition("late"), *owner), nullptr);
}

TEST_F(AudioSystemTest, PoolHandsOutUnderItsOwnContainerLastReturnedFirst) {
    frame();
    auto& pool = state().audioSourceInstancePool;
    eng::GameObject* a = pool.CreateDisabled();
    eng::GameObject* b = pool.CreateDisabled();
    EXPECT_EQ(a->parent(), pool.containerTransform.get());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->name(), "Audio Source 255");  // a stack: the last made comes out first
    pool.Destroy(a);
    EXPECT_EQ(pool.CreateDisabled(), a);
    pool.DestroyAllActive();
    EXPECT_EQ(pool.activeFromPool().size(), 0u);
    (void)b;
}

// The whole start-up as the application does it: Init, then the runner opens the main scene,
// whose components play from the moment they wake.
TEST(AudioSystemRun, HeadlessTraceReadsLikeAStory) {
    if (!KC_HAVE_AUDIO_CONTENT) GTEST_SKIP() << "built without the generated sounds";
    const auto tracePath = uniqueTempPath("kc_audiolib_trace.jsonl");
    {
        eng::RuntimeOptions settings;
        settings.contentRoots = {KC_TEST_DATA, KC_AUDIO_CONTENT_DIR, KC_SOURCE_CONTENT_DIR};
        settings.prefsPath = uniqueTempPath("kc_audiolib_prefs").string();
        settings.loadArt = false;
        settings.game = std::make_unique<AudioLibModule>();  // set up as the game sets it up
        eng::RunOptions o;
        o.tracePath = tracePath.string();
        o.seconds = 2.5;
        auto runtime = std::make_unique<eng::Runtime>(std::move(settings));
        eng::HeadlessRunner runner(*runtime, o);
        ASSERT_EQ(runner.run(), eng::RunOk) << runner.error();
        EXPECT_EQ(runtime->engine().scenes.sceneAt(0)->find("__SOUND_INSTANCES")->childCount(),
                  257u);
    }
    std::ifstream in(tracePath);
    std::vector<eng::Json> plays;
    for (std::string line; std::getline(in, line);) {
        eng::Json j = eng::Json::parse(line);
        if (j["event"] == "sound.play") plays.push_back(j);
        EXPECT_NE(j["event"], "log") << line;  // no warnings or errors on the way
    }
    std::filesystem::remove(tracePath);
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0]["definition"], "ratchet_tick");
    EXPECT_EQ(plays[0]["owner"], "Dial");
    EXPECT_EQ(plays[0]["frame"], 0);  // while the main scene woke
    EXPECT_EQ(plays[0]["volume"], 0.5);
    for (int i : {1, 2}) {
        EXPECT_EQ(plays[i]["definition"], "ding");
        EXPECT_EQ(plays[i]["clip"], "ding");
        EXPECT_EQ(plays[i]["owner"], "Bell");
        EXPECT_NEAR(plays[i]["time"].get<double>(), i, 0.02);
    }
}

}  // namespace
}  // namespace test
