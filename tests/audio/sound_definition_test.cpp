// Sound definitions and their players: the repeat window, the clip choice, the volume and
// pitch mapping, the settings handed to the audio source, and definitions read from data.
#include <algorithm>
#include <set>

#include "tests/audio/audio_fixture.h"

namespace test {
namespace {

using kc::audio::AudioSystem;
using kc::audio::SoundDefinition;
using kc::audio::SoundInstance;

// These tests make sound definitions in code or from JSON, request plays through AudioSystem, and
// check what comes back: the sound instance and its source, the player kept for the definition,
// and the trace and warnings the base fixture collects. The definition holds the settings, while
// its player remembers the last play time, the throttled count and the clips still to be drawn.
// That player is made by the first play, so a test must play once before it reads playerInstance.
// Game time moves only when a frame runs, so requests with no frame between them share one moment.
class SoundDefinitionTest : public AudioLibTest {
protected:
    /// Advances game time to `t` seconds in one frame.
    void advanceTo(double t) {
        // A frame adds its length to the clock, so the step is the difference: going from 0.03 to
        // 0.15 runs one frame of 0.12 s. A target already reached runs no frame, which leaves a
        // request at 0 ahead of the first one.
        const double dt = t - engine.time.time;
        if (dt > 0) frame(float(dt));
    }
    /// The delay that the last traced play was given.
    double lastDelay() const {
        // Gives -1 when nothing has played and 0 when the play was traced without a delay. A
        // refused request adds no play, so after one this still tells the delay of the play before
        // it.
        const auto plays = events("sound.play");
        return plays.empty() ? -1 : plays.back().value("delay", 0.0);
    }
    // The result is null when the request is refused, so callers check it before they use the
    // instance.
    SoundInstance* play(const eng::AssetRef<SoundDefinition>& d, float delay = 0) {
        return AudioSystem::Play(d, *owner, {}, 1, 1, delay, false, nullptr);
    }
};

// Window 0.1 s and 2 throttled plays per window: requests at the given game times.
struct WindowRequest {
    // Game time in seconds from the start of the test, not from the previous row.
    double at;
    float callerDelay;
    bool plays;
    double delay;  // of a play
};

TEST_F(SoundDefinitionTest, RepeatWindowDelaysThenDropsAndReopens) {
    // One player serves all the rows, so each depends on those before it. A throttled play waits
    // window × n / count: 0.1 × 1 / 2 = 0.05, then 0.1 × 2 / 2 = 0.10. The request at 0.15 is more
    // than 0.1 after the play at 0, so it starts the count afresh.
    const WindowRequest requests[] = {
        {0.00, 0, true, 0},       // the first request is never throttled
        {0.01, 0, true, 0.05},    // 1st throttled play: half a window later
        {0.02, 0, true, 0.10},    // 2nd: a whole window later
        {0.03, 0, false, 0},      // count used up: dropped
        {0.15, 0, true, 0},       // outside the window: unthrottled, opens a new one
        {0.16, 0.3f, true, 0.3},  // throttled in the new window, keeps the caller's delay
        {0.17, 0, true, 0.10},    // the caller's delay counted as the 1st
        {0.18, 0, false, 0},
    };
    auto d = definition("tick", 5);
    d->minTimeDelay = 0.1f;
    d->playCountBetweenMinTimeDelaySteps = 2;
    for (const auto& r : requests) {
        SCOPED_TRACE("request at " + std::to_string(r.at));
        advanceTo(r.at);
        // Counting before and after shows that an accepted request traces exactly one play and a
        // dropped one none.
        const size_t playsBefore = events("sound.play").size();
        SoundInstance* inst = play(d, r.callerDelay);
        EXPECT_EQ(inst != nullptr, r.plays);
        EXPECT_EQ(events("sound.play").size(), playsBefore + (r.plays ? 1 : 0));
        if (r.plays) {
            EXPECT_NEAR(lastDelay(), r.delay, 1e-6);
        }
    }
    auto& player = *d->playerInstance;
    // The last unthrottled play was at 0.15; the throttled ones at 0.16 and 0.17 left that time as
    // it was.
    EXPECT_NEAR(player.lastPlayTime, 0.15, 1e-6);  // throttled plays never move the window
    // Those two throttled plays make up the count, and the request dropped at 0.18 did not raise
    // it.
    EXPECT_EQ(player.playCountBetweenMinTimeDelaySteps, 2);
    // The requests at 0.03 and 0.18.
    EXPECT_EQ(events("sound.refused").size(), 2u);
    EXPECT_EQ(events("sound.refused")[0].value("reason", ""), "throttled");
}

TEST_F(SoundDefinitionTest, RandomizedDelaysFallInsideTheWindow) {
    auto d = definition("tick", 5);
    d->minTimeDelay = 0.1f;
    d->playCountBetweenMinTimeDelaySteps = 2;
    d->randomizeDelay = true;
    std::set<double> delays;
    for (int window = 0; window < 5; ++window) {
        // Starts lie 0.2 s apart, twice the window, so the first request of each round is outside
        // the window and gets no delay.
        const double start = window * 0.2;
        advanceTo(start);
        ASSERT_NE(play(d), nullptr);
        EXPECT_EQ(lastDelay(), 0);
        for (double at : {start + 0.01, start + 0.02}) {
            advanceTo(at);
            ASSERT_NE(play(d), nullptr);
            EXPECT_GE(lastDelay(), 0);
            EXPECT_LE(lastDelay(), 0.1);
            delays.insert(lastDelay());
        }
        advanceTo(start + 0.03);
        EXPECT_EQ(play(d), nullptr);
    }
    // Five windows with two throttled plays each give ten draws, and the set merges equal ones, so
    // one coincidence is allowed. Evenly stepped delays would leave only two values, 0.05 and
    // 0.10.
    EXPECT_GE(delays.size(), 9u);  // drawn, not stepped
}

TEST_F(SoundDefinitionTest, WindowWithoutCountDropsEverythingInside) {
    auto d = definition("tick", 5);
    // The count keeps its default, which allows no throttled plays. The request at 0.4 is
    // therefore dropped, while the one at 0.5 finds the full window gone by and plays.
    d->minTimeDelay = 0.5f;
    EXPECT_NE(play(d), nullptr);
    advanceTo(0.4);
    EXPECT_EQ(play(d), nullptr);
    advanceTo(0.5);
    EXPECT_NE(play(d), nullptr);
}

TEST_F(SoundDefinitionTest, ShuffleBagPlaysEachClipOncePerCycle) {
    auto d = definition("pick", {clip("a"), clip("b"), clip("c")});
    std::vector<std::string> order;
    // No frame runs between the twelve plays, so this also relies on a definition having no repeat
    // window by default; a refused request would return null here.
    for (int i = 0; i < 12; ++i) order.push_back(play(d)->audioSource->clip->name);
    for (int cycle = 0; cycle < 4; ++cycle) {
        // Cycle 2, for example, takes plays 6, 7 and 8. Sorting them removes the order within the
        // cycle, so only a repeated or missing clip can fail.
        std::vector<std::string> c(order.begin() + 3 * cycle, order.begin() + 3 * cycle + 3);
        std::sort(c.begin(), c.end());
        EXPECT_EQ(c, (std::vector<std::string>{"a", "b", "c"})) << "cycle " << cycle;
    }
    // Shuffled, not the list order every time.
    EXPECT_NE(order, (std::vector<std::string>{"a", "b", "c", "a", "b", "c", "a", "b", "c", "a",
                                               "b", "c"}));
}

TEST_F(SoundDefinitionTest, InOrderWalksTheListAndStartsAgain) {
    auto d = definition("walk", {clip("a"), clip("b"), clip("c")});
    d->selectMode = SoundDefinition::SelectMode::InOrder;
    std::string order;
    // Five plays over three clips pass the end of the list once: after c the walk is back at a.
    for (int i = 0; i < 5; ++i) order += play(d)->audioSource->clip->name;
    EXPECT_EQ(order, "abcab");
}

TEST_F(SoundDefinitionTest, OverrideClipsAndDroppedRequestsLeaveTheChoiceAlone) {
    for (auto mode : {SoundDefinition::SelectMode::Random, SoundDefinition::SelectMode::InOrder}) {
        SCOPED_TRACE(eng::enumName(mode));
        auto d = definition(eng::enumName(mode), {clip("a"), clip("b"), clip("c")});
        d->selectMode = mode;
        // This play creates the player that the next line dereferences, and gives it a last clip
        // and a bag worth comparing.
        ASSERT_NE(play(d), nullptr);
        auto& player = *d->playerInstance;
        // Both values are copies; references would compare the player's fields with themselves.
        const auto last = player.lastPlayedClip;
        const auto bag = player.clipPool;

        auto other = clip("other");
        SoundInstance* s = AudioSystem::PlayWithOverrideClip(d, *owner, other);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->audioSource->clip, other);
        EXPECT_EQ(player.lastPlayedClip, last);
        EXPECT_EQ(player.clipPool, bag);

        // The setting applies to the existing player at once. The clip must not be drawn before
        // the request is dropped, or the bag would lose a clip nobody heard.
        d->minTimeDelay = 10;  // the next request falls in the window, with no count: dropped
        EXPECT_EQ(play(d), nullptr);
        EXPECT_EQ(player.lastPlayedClip, last);
        EXPECT_EQ(player.clipPool, bag);
    }
}

TEST_F(SoundDefinitionTest, PlayersAreMadeOnceAndRemadeWhenDestroyed) {
    auto d = definition("ding");
    play(d);
    play(d);
    ASSERT_EQ(state().playerInstances.size(), 1u);
    eng::GameObject& obj = d->playerInstance->gameObject();
    EXPECT_EQ(obj.name(), "Sound: ding");
    EXPECT_EQ(obj.parent(), state().playersContainer.get());

    // A player that had kept its last play time would refuse the next request under this window,
    // so the accepted play shows that the state is new.
    d->minTimeDelay = 10;
    engine.destroy(&obj);
    // Destroyed objects go at the end of a frame, so the handle still counts as alive until one
    // has run.
    frame();
    // A fresh player: start values, so the request is outside any window.
    EXPECT_NE(play(d), nullptr);
    // The list keeps the dead player's handle, which now tests false, and the new player is added
    // after it.
    ASSERT_EQ(state().playerInstances.size(), 2u);
    EXPECT_FALSE(state().playerInstances[0]);
    EXPECT_EQ(state().playerInstances[1], d->playerInstance);
}

// --- volume and pitch ---------------------------------------------------------------------

struct MappingCase {
    float min, max;
    bool clamp;
    // The last field is the expected result, and the pitch table uses it for the expected pitch.
    // Pitch has no fade, so that column is not read there.
    float normalized, fade, volume;
};

TEST_F(SoundDefinitionTest, VolumeAndPitchMapOntoTheRanges) {
    // The result is (min + normalised × (max − min)) × fade. For 0.2 to 0.6 at 0.5 that is 0.4,
    // and a fade of 0.5 halves it to 0.2. Without the clamp, -1 gives 0.2 − 0.4 = -0.2, so a
    // negative volume is passed on as it is.
    const MappingCase volumes[] = {
        {0, 1, true, 0.3f, 1, 0.3f},  // defaults: the normalised value is the volume
        {0.2f, 0.6f, true, 0.5f, 1, 0.4f}, {0.2f, 0.6f, true, 2, 1, 0.6f},  // clamped
        {0.2f, 0.6f, false, 2, 1, 1.0f},  // min + 2 × (max − min)
        {0.2f, 0.6f, false, -1, 1, -0.2f}, {0.2f, 0.6f, true, 0.5f, 0.5f, 0.2f},  // times the fade
    };
    for (const auto& c : volumes) {
        SoundDefinition d;
        d.minVolume = c.min, d.maxVolume = c.max, d.clampVolume = c.clamp;
        EXPECT_FLOAT_EQ(d.MapVolume(c.normalized, c.fade), c.volume) << c.normalized;
    }
    // The same mapping without a fade: 0.5 + 0.5 × 1.5 = 1.25. An input of 3 is clamped to 1 and
    // gives 2, or unclamped gives 0.5 + 3 × 1.5 = 5.
    const MappingCase pitches[] = {
        {1, 1, true, 0.7f, 1, 1},  // defaults: always 1
        {0.5f, 2, true, 0.5f, 1, 1.25f},
        {0.5f, 2, true, 3, 1, 2},
        {0.5f, 2, false, 3, 1, 5},
    };
    for (const auto& c : pitches) {
        SoundDefinition d;
        d.minPitch = c.min, d.maxPitch = c.max, d.clampPitch = c.clamp;
        EXPECT_FLOAT_EQ(d.MapPitch(c.normalized), c.volume) << c.normalized;
    }
}

TEST_F(SoundDefinitionTest, RandomVolumeAndPitchIgnoreTheCaller) {
    auto d = definition("rnd", 5);
    d->randomVolume = d->randomPitch = true;
    d->minVolume = 0.2f, d->maxVolume = 0.6f, d->minPitch = 0.5f, d->maxPitch = 2;
    std::set<float> seen;
    for (int i = 0; i < 20; ++i) {
        // Both arguments lie outside 0 to 1, so a caller's volume that got through would break the
        // range check on normalizedVolume.
        SoundInstance* s = AudioSystem::Play(d, *owner, 5.0f, -3.0f);
        ASSERT_NE(s, nullptr);
        EXPECT_GE(s->normalizedVolume, 0);
        EXPECT_LE(s->normalizedVolume, 1);
        // The instance records the number drawn, so the source's volume can be worked out again
        // from it; the fade is 1 because this definition sets no fade-in.
        EXPECT_FLOAT_EQ(s->audioSource->volume, d->MapVolume(s->normalizedVolume, 1));
        EXPECT_GE(s->audioSource->pitch, 0.5f);
        EXPECT_LE(s->audioSource->pitch, 2.0f);
        seen.insert(s->normalizedVolume);
    }
    EXPECT_GT(seen.size(), 15u);
}

TEST_F(SoundDefinitionTest, SourceGetsTheDefinitionsSettings) {
    auto d = definition("set", 5);
    d->spatialBlend = 0.3f, d->loop = true, d->mixerGroup = "voices", d->priority = 10;
    d->useCustomRolloff = true, d->rolloffMinDistance = 5, d->rolloffMaxDistance = 60;
    SoundInstance* s = AudioSystem::Play(d, *owner);
    ASSERT_NE(s, nullptr);
    const eng::AudioSource& src = *s->audioSource;
    EXPECT_EQ(src.spatialBlend, 0.3f);
    EXPECT_TRUE(src.loop);
    EXPECT_EQ(src.group, "voices");
    EXPECT_EQ(src.priority, 10);
    EXPECT_EQ(src.minDistance, 5);
    EXPECT_EQ(src.maxDistance, 60);
    // The source does not start by waking, so the playing checked next comes from the request
    // itself.
    EXPECT_FALSE(src.playOnAwake);
    EXPECT_TRUE(src.isPlaying());

    // Without its own roll-off, the system's distances; an unknown group plays through the
    // master, reported once for the definition.
    auto plain = definition("plain", 5);
    plain->mixerGroup = "nope";
    // Changed on the system and not on the definition, so finding 7 on the source shows where the
    // distance came from. The 400 is the system's own value, left untouched.
    state().minDistance = 7;
    // Three plays, so that the single warning expected afterwards shows it is not repeated for
    // each play.
    for (int i = 0; i < 3; ++i) {
        const eng::AudioSource& p = *AudioSystem::Play(plain, *owner)->audioSource;
        EXPECT_EQ(p.minDistance, 7);
        EXPECT_EQ(p.maxDistance, 400);
        EXPECT_EQ(p.group, "master");
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("sound definition 'plain'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("\"nope\""), std::string::npos) << warnings[0];
}

TEST_F(SoundDefinitionTest, DefinitionWithoutClipsPlaysNothing) {
    // The vector type is spelled out because a bare {} would choose the overload that takes
    // seconds, and the definition would then have a clip.
    auto d = definition("empty", std::vector<eng::AssetRef<eng::AudioClipAsset>>{});
    // The first frame sets the system up and fills the pool, so the count taken next is a real one
    // to compare with.
    frame();
    const size_t free = freeInPool();
    EXPECT_EQ(AudioSystem::Play(d, *owner), nullptr);
    EXPECT_EQ(AudioSystem::PlayFollowing(d, *owner), nullptr);
    EXPECT_EQ(freeInPool(), free);
    EXPECT_EQ(warnings.size(), 1u);  // once per definition
    // The warning comes once, but each refused request is still traced.
    ASSERT_EQ(events("sound.refused").size(), 2u);
    EXPECT_EQ(events("sound.refused")[0].value("reason", ""), "no clips");
    // An override clip still plays.
    EXPECT_NE(AudioSystem::PlayWithOverrideClip(d, *owner, clip("x")), nullptr);
}

// --- data ------------------------------------------------------------------------------------

TEST_F(SoundDefinitionTest, DefinitionsLoadFromDataFiles) {
    std::filesystem::create_directories(dir / "sounds");
    std::ofstream(dir / "sounds/a.json") << R"({ // comments are fine
        "clips": ["sounds/click.ogg", "sounds/ding.ogg"], "selectMode": "InOrder",
        "minVolume": 0.2, "maxVolume": 0.8, "randomPitch": true, "minPitch": 0.9,
        "maxPitch": 1.1, "minTimeDelay": 0.1, "playCountBetweenMinTimeDelaySteps": 2,
        "spatialBlend": 0, "mixerGroup": "effects", "fadeOutTime": 0.25,
        "useCustomRolloff": true, "rolloffMinDistance": 10, "rolloffMaxDistance": 90 })";
    auto d = engine.assets.load<SoundDefinition>("sounds/a.json");
    // The name is the file's name without folder or extension, and the clips are named the same
    // way.
    EXPECT_EQ(d->name, "a");
    ASSERT_EQ(d->clips.size(), 2u);
    EXPECT_EQ(d->clips[1]->name, "ding");
    EXPECT_EQ(d->selectMode, SoundDefinition::SelectMode::InOrder);
    EXPECT_FLOAT_EQ(d->maxVolume, 0.8f);
    EXPECT_TRUE(d->randomPitch);
    EXPECT_EQ(d->playCountBetweenMinTimeDelaySteps, 2);
    EXPECT_EQ(d->mixerGroup, "effects");
    EXPECT_FLOAT_EQ(d->rolloffMaxDistance, 90);
    EXPECT_EQ(d->priority, 128);  // left out: the default
}

TEST_F(SoundDefinitionTest, BadDefinitionDataNamesFileFieldAndExpectation) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({ "minVolume": 1.5 })", "bad.json: /minVolume: a volume from 0 to 1"},
        {R"({ "maxPitch": 6 })", "bad.json: /maxPitch: a pitch from 0 to 5"},
        {R"({ "fadeOutTime": -1 })", "bad.json: /fadeOutTime: seconds, 0 or more"},
        {R"({ "playCountBetweenMinTimeDelaySteps": -2 })",
         "bad.json: /playCountBetweenMinTimeDelaySteps: a count, 0 or more"},
        {R"({ "clips": [null] })", "bad.json: /clips/0: an audio clip file path"},
        {R"({ "selectMode": "Shuffle" })",
         "bad.json: /selectMode: one of Random, InOrder (or its number)"},
        {R"({ "spatialBlend": "full" })", "bad.json: /spatialBlend: a number"},
    };
    for (const auto& [json, message] : cases) {
        // Each case writes the same path again, so loaded assets are dropped first and the file is
        // read anew.
        engine.assets.clear();
        std::ofstream(dir / "bad.json") << json;
        try {
            engine.assets.load<SoundDefinition>("bad.json");
            // Records a failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << json;
        } catch (const eng::DataError& e) {
            // The whole text is compared: the file, the path to the field (with the index for a
            // list entry) and what was expected there.
            EXPECT_STREQ(e.what(), message);
        }
    }
}

TEST_F(SoundDefinitionTest, TheGamesSampleDefinitionsLoadWithTheirClips) {
    if (!KC_HAVE_AUDIO_CONTENT) GTEST_SKIP() << "built without the generated sounds";
    size_t files = 0;
    const std::filesystem::path content(KC_SOURCE_CONTENT_DIR);
    for (const auto& f :
         std::filesystem::recursive_directory_iterator(content / "sounds/definitions")) {
        if (!f.is_regular_file()) continue;
        // Assets are loaded by their path below the content root, and generic_string writes it
        // with forward slashes on every platform.
        const std::string path = std::filesystem::relative(f.path(), content).generic_string();
        SCOPED_TRACE(path);
        auto d = engine.assets.load<SoundDefinition>(path);
        ASSERT_FALSE(d->clips.empty());
        for (const auto& c : d->clips) EXPECT_GT(c->lengthSeconds(), 0);
        EXPECT_NE(AudioSystem::Play(d, *owner), nullptr);
        ++files;
    }
    // Without a minimum, an empty folder would pass with nothing checked.
    EXPECT_GE(files, 5u);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
}  // namespace test
