// The generated clips: levels after encoding, and a busy scene that must not clip.
#include <filesystem>
#include <random>

#include "engine/audio/loudness.h"
#include "tests/engine/audio/audio_test_util.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> clipsIn(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".ogg") out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The voice lines of every language (a folder each).
std::vector<std::string> voiceClips() {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(KC_AUDIO_CONTENT_DIR "/voice"))
        if (e.path().extension() == ".ogg") out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(AudioContent, ClipsSitAtTheirKindsLevel) {
    if (!KC_HAVE_AUDIO_CONTENT) GTEST_SKIP() << "built without the audio content";

    struct Kind {
        std::string folder;
        double loudness;
    };
    for (const Kind& k : {Kind{KC_AUDIO_CONTENT_DIR "/sounds", KC_EFFECT_LOUDNESS},
                          Kind{KC_AUDIO_CONTENT_DIR "/voice", KC_VOICE_LOUDNESS}}) {
        auto files = k.loudness == KC_VOICE_LOUDNESS ? voiceClips() : clipsIn(k.folder);
        EXPECT_GE(files.size(), 3u) << k.folder;
        for (const auto& f : files) {
            SCOPED_TRACE(f);
            auto clip = AudioClip::load(f);
            LoudnessStats m =
                measureLoudness(clip->samples(), clip->channels(), clip->sampleRate());
            // Encoding moves levels a little; a clip held down by the ceiling may sit lower.
            EXPECT_LE(m.peakDb, KC_AUDIO_PEAK_CEILING + 0.6);
            if (m.peakDb < KC_AUDIO_PEAK_CEILING - 0.6)
                EXPECT_NEAR(m.loudnessDb, k.loudness, 0.7);
            else
                EXPECT_LE(m.loudnessDb, k.loudness + 0.7);
        }
    }
}

TEST(AudioContent, BusySceneDoesNotClip) {
    if (!KC_HAVE_AUDIO_CONTENT) GTEST_SKIP() << "built without the audio content";

    // A busy moment: eight effects picked at random and a voice line, all starting within half
    // a second, at full volume and with the limiter off: the raw sum must stay below full
    // scale. (Busier moments are the limiter's job.)
    AudioMixer mixer;
    HeadlessAudioOutput out(mixer);
    mixer.setLimiter(false);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> when(0, 0.5);
    auto effects = clipsIn(KC_AUDIO_CONTENT_DIR "/sounds");
    auto voices = voiceClips();
    ASSERT_FALSE(effects.empty());
    ASSERT_FALSE(voices.empty());
    double worst = 0;
    for (int trial = 0; trial < 40; ++trial) {
        std::vector<std::string> scene;
        for (int k = 0; k < 8; ++k) scene.push_back(effects[rng() % effects.size()]);
        std::vector<SourceId> sources;
        for (const auto& f : scene) {
            SourceId s = mixer.createSource();
            mixer.setClip(s, mixer.loadClip(f));
            mixer.setGroup(s, kEffectsGroup);
            mixer.play(s, when(rng));
            sources.push_back(s);
        }
        SourceId v = mixer.createSource();
        mixer.setClip(v, mixer.loadClip(voices[size_t(trial) % voices.size()]));
        mixer.setGroup(v, kVoicesGroup);
        mixer.play(v, when(rng));
        sources.push_back(v);
        out.renderFrames(2 * kMixRate);
        worst = std::max(worst, measureLoudness(out.lastFrames(), 2, kMixRate).peak);
        for (SourceId s : sources) mixer.destroySource(s);
    }
    RecordProperty("worst_peak_dbfs", std::to_string(toDb(worst)));
    EXPECT_LT(worst, 1.0) << toDb(worst) << " dBFS";
}

}  // namespace
}  // namespace eng::test
