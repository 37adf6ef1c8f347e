// The sound recipe tool: recipe errors, what a recipe renders, and levelling.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/loudness.h"
#include "engine/core/error.h"
#include "tools/soundgen/levels.h"
#include "tools/soundgen/recipe.h"

namespace eng::test {
namespace {

TEST(Soundgen, RecipeErrorsNameTheFileLineAndExpectation) {
    struct Case {
        const char* text;
        const char* where;
        const char* expected;
    };
    for (Case c :
         {Case{"sine freq=440\n", "", "a 'length' line"},
          Case{"length 1\n", "", "at least one layer"},
          Case{"length 1\nbuzz freq=3\n", "line 2", "a wave"},
          Case{"length 1\n\n# note\nsine freq=440 colour=red\n", "line 4", "a layer key"},
          Case{"length 1\nsine freq=abc\n", "line 2", "a number for 'freq'"},
          Case{"length 1\nsine freq=30000\n", "line 2", "'freq' above 0 and below 24000 Hz"},
          Case{"length 1\nsine\n", "line 2", "'freq' above 0"},
          Case{"length 1\nnoise repeat=3\n", "line 2", "a positive 'every'"},
          Case{"length 1\nnoise at=2\n", "line 2", "'at' from 0"},
          Case{"length 1\nnoise freq\n", "line 2", "key=value"},
          Case{"length 1 2\nnoise\n", "line 1", "one value"},
          Case{"length 1\nnoise attack=-3dB\n", "line 2", "dB only for 'gain'"}}) {
        SCOPED_TRACE(c.text);
        try {
            (void)soundgen::parseRecipe(c.text, "content/sounds/t.sound");
            // Reached only when the parser accepts the text. It does not end the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), "content/sounds/t.sound");
            EXPECT_EQ(e.path(), c.where);
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
        }
    }
}

// Counts sign changes between neighbours within [from, to), two per cycle of a plain wave. Zero
// counts as positive, so a wave that lands exactly on zero is not counted twice.
int crossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

TEST(Soundgen, RendersToneSweepsRepeatsAndEnvelopes) {
    // At rate 8000 the two layers meet at sample 4000, so each half can be measured alone. Attack
    // and release are 0 to keep the envelope from lowering the peak.
    auto r = soundgen::parseRecipe(
        "length 1\n"
        "rate 8000\n"
        "sine freq=500 dur=0.5 attack=0 release=0 gain=-6dB\n"
        "square at=0.5 freq=100 to=400 sweep=lin dur=0.5 attack=0 release=0 gain=0.5\n",
        "t.sound");
    std::vector<float> s = soundgen::renderRecipe(r);
    ASSERT_EQ(s.size(), 8000u);
    // 250 cycles with two sign changes each.
    EXPECT_NEAR(crossings(s, 0, 4000), 500, 2);  // 500 Hz for 0.5 s
    float peak = 0;
    for (size_t i = 0; i < 4000; ++i) peak = std::max(peak, std::fabs(s[i]));
    EXPECT_NEAR(peak, 0.5012f, 0.002f);  // -6 dB
    // Linear sweep 100 -> 400 Hz averages 250 Hz: 125 cycles in 0.5 s.
    EXPECT_NEAR(crossings(s, 4000, 8000), 250, 4);

    // Repeats: three noise ticks 0.1 s apart with a fast decay, silence between.
    auto t = soundgen::parseRecipe(
        "length 0.4\nnoise dur=0.02 attack=0 decay=0.002 repeat=3 every=0.1\n", "t.sound");
    std::vector<float> ticks = soundgen::renderRecipe(t);
    // Sum of squares over a time window. The 48000 is the rate of a recipe without a "rate" line.
    auto energy = [&](double from, double to) {
        double e = 0;
        for (size_t i = size_t(from * 48000); i < size_t(to * 48000); ++i) e += ticks[i] * ticks[i];
        return e;
    };
    for (double at : {0.0, 0.1, 0.2}) EXPECT_GT(energy(at, at + 0.01), 1.0) << at;
    // Each tick lasts 0.02 s, so the first three windows lie wholly in the gaps. The last starts
    // where a fourth tick would.
    for (double at : {0.03, 0.13, 0.23, 0.3}) EXPECT_EQ(energy(at, at + 0.06), 0.0) << at;
    // Same recipe, same samples: rebuilds give identical clips.
    EXPECT_EQ(ticks, soundgen::renderRecipe(t));
}

TEST(Soundgen, NormalizeHitsTheTargetOrTheCeiling) {
    std::vector<float> sine(48000);
    for (size_t i = 0; i < sine.size(); ++i) sine[i] = 0.01f * float(std::sin(i * 0.05));
    auto a = sine;
    // Works on the buffer in place, with a loudness target of -20 and a peak ceiling of -1. The
    // sine peaks at 0.01, or -40 dB, which leaves ample room below the ceiling.
    auto r = soundgen::normalize(a, 1, 48000, -20, -1);
    EXPECT_FALSE(r.peakLimited);
    EXPECT_NEAR(measureLoudness(a, 1, 48000).loudnessDb, -20, 0.05);
    // A spike caps the gain at the ceiling instead.
    auto b = sine;
    // 0.5 is about -6 dB, so only some 5 dB of gain fit under the ceiling, far less than the quiet
    // sine needs to reach -10.
    b[100] = 0.5f;
    r = soundgen::normalize(b, 1, 48000, -10, -1);
    EXPECT_TRUE(r.peakLimited);
    EXPECT_NEAR(measureLoudness(b, 1, 48000).peakDb, -1, 0.01);
    // Silence stays silence.
    std::vector<float> quiet(1000, 0.0f);
    // No gain can bring silence to the target, so the buffer has to come back unchanged.
    soundgen::normalize(quiet, 1, 48000, -20, -1);
    EXPECT_EQ(quiet, std::vector<float>(1000, 0.0f));
}

}  // namespace
}  // namespace eng::test
