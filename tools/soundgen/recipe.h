// Sound recipes: the text files under content/sounds/ that describe a sound effect as layers
// of tones and noise with envelopes and filters. Format (one statement per line, '#' starts
// a comment):
//
//   length 0.6            total length in seconds (required)
//   rate 48000            sample rate (default 48000)
//   seed 3                noise seed (default 1), so a rebuild gives the same samples
//   sine   freq=880 to=440 sweep=exp dur=0.2 attack=0.002 decay=0.08 gain=-6dB
//   noise  at=0.1 dur=0.05 bandpass=2000 q=2 bandpassTo=6000 repeat=3 every=0.1
//
// A layer starts with its wave: sine, triangle, square, saw or noise. Its keys:
//   at, dur        start and length in seconds (dur: to the end of the sound)
//   freq, to       start and end frequency in Hz (tones; to defaults to freq)
//   sweep          exp or lin, how the frequency moves from freq to to (exp)
//   gain           linear (0.5) or in dB (-6dB); default 1
//   attack         linear rise in seconds (0.002)
//   decay          exponential decay time constant after the attack, seconds (none)
//   release        linear fade at the end of the layer, seconds (0.005)
//   lowpass, highpass, bandpass
//                  cutoff or centre in Hz (the band-pass has four poles); each may have a
//                  ...To end value (lowpassTo=...), swept exponentially over the layer
//   q              band-pass sharpness (1)
//   repeat, every  play the layer repeat times, every seconds apart (1, -)
// The sound is mono; levels are set afterwards by the content build's loudness step.
#pragma once

#include <string>
#include <vector>

namespace soundgen {

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class Sweep { Exp, Lin };

struct Layer {
    int line = 0;
    Wave wave = Wave::Sine;
    double at = 0, dur = -1;  // dur < 0: to the end
    double freq = 0, to = -1;
    Sweep sweep = Sweep::Exp;
    double gain = 1;
    double attack = 0.002, decay = 0, release = 0.005;
    double lowpass = 0, lowpassTo = 0, highpass = 0, highpassTo = 0;
    double bandpass = 0, bandpassTo = 0, q = 1;
    int repeat = 1;
    double every = 0;
};

struct Recipe {
    std::string file;
    double length = 0;
    int rate = 48000;
    unsigned seed = 1;
    std::vector<Layer> layers;
};

/// Parses recipe text; `file` names it in errors. Throws eng::DataError naming the file, the
/// line and what was expected.
Recipe parseRecipe(const std::string& text, const std::string& file);
Recipe loadRecipe(const std::string& path);

/// Renders the recipe to mono samples at its rate.
std::vector<float> renderRecipe(const Recipe& r);

}  // namespace soundgen
