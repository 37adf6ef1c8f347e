/*
 * Parses the text form of a sound recipe into a Recipe: a few settings and a list of layers, one
 * layer to a line. loadRecipe reads the file and hands its text to parseRecipe, which splits it
 * into words and lets setKey fill each Layer. Values are checked for form as they are read. The
 * limits that depend on length and rate wait until the whole text is known, since those lines may
 * come after the layers. Any mistake throws DataError, so a caller never gets a half-read recipe.
 */
#include "tools/soundgen/recipe.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/error.h"

namespace soundgen {
namespace {

using eng::DataError;

std::string lineRef(int line) {
    return "line " + std::to_string(line);
}

// The whole word must be a number, so "440Hz" fails. A dB value is turned into a linear factor:
// "-6dB" gives 10^(-6/20), about 0.5.
double number(const std::string& file, int line, const std::string& key, const std::string& v) {
    std::string s = v;
    // The size test leaves a bare "dB" as it is, and it then fails as a number.
    bool db = s.size() > 2 && (s.ends_with("dB") || s.ends_with("db"));
    if (db) s.resize(s.size() - 2);
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    // strtod accepts "inf" and "nan" and returns infinity on overflow. The finite test turns all
    // of these away, so later range checks need not think of NaN.
    if (s.empty() || *end != '\0' || !std::isfinite(d))
        throw DataError(file, lineRef(line), "a number for '" + key + "', not '" + v + "'");
    if (db) {
        if (key != "gain") throw DataError(file, lineRef(line), "dB only for 'gain'");
        d = std::pow(10.0, d / 20);
    }
    return d;
}

// These are also the words that may open a layer line. A new wave needs its name added to the
// error text in parseRecipe too.
const std::map<std::string, Wave> kWaves = {{"sine", Wave::Sine},
                                            {"triangle", Wave::Triangle},
                                            {"square", Wave::Square},
                                            {"saw", Wave::Saw},
                                            {"noise", Wave::Noise}};

// Uses l.line for its errors, so the caller must set that first. A key given twice keeps the last
// value.
void setKey(Layer& l, const std::string& file, const std::string& key, const std::string& v) {
    // Called only inside the branches for numeric keys, because 'sweep' takes a word.
    auto num = [&] { return number(file, l.line, key, v); };
    if (key == "at")
        l.at = num();
    else if (key == "dur")
        l.dur = num();
    else if (key == "freq")
        l.freq = num();
    else if (key == "to")
        l.to = num();
    else if (key == "gain")
        l.gain = num();
    else if (key == "attack")
        l.attack = num();
    else if (key == "decay")
        l.decay = num();
    else if (key == "release")
        l.release = num();
    else if (key == "lowpass")
        l.lowpass = num();
    else if (key == "lowpassTo")
        l.lowpassTo = num();
    else if (key == "highpass")
        l.highpass = num();
    else if (key == "highpassTo")
        l.highpassTo = num();
    else if (key == "bandpass")
        l.bandpass = num();
    else if (key == "bandpassTo")
        l.bandpassTo = num();
    else if (key == "q")
        l.q = num();
    else if (key == "every")
        l.every = num();
    else if (key == "repeat") {
        double d = num();
        // Range and wholeness are tested on the double, before the cast to int could drop a
        // fraction or overflow.
        if (d != std::floor(d) || d < 1 || d > 1000)
            throw DataError(file, lineRef(l.line), "a whole 'repeat' count from 1 to 1000");
        l.repeat = int(d);
    } else if (key == "sweep") {
        if (v == "exp")
            l.sweep = Sweep::Exp;
        else if (v == "lin")
            l.sweep = Sweep::Lin;
        else
            throw DataError(file, lineRef(l.line), "'sweep' exp or lin, not '" + v + "'");
    } else {
        throw DataError(file, lineRef(l.line),
                        "a layer key (at, dur, freq, to, sweep, gain, attack, decay, release, "
                        "lowpass, highpass, bandpass, their ...To, q, repeat, every), not '" +
                            key + "'");
    }
}

// Needs the final length and rate of the recipe. Each message says what was expected, in the form
// DataError takes.
void check(const Recipe& r, const Layer& l) {
    auto fail = [&](const std::string& e) { throw DataError(r.file, lineRef(l.line), e); };
    // Half the sample rate is the highest frequency the samples can hold: 24000 Hz at a rate of
    // 48000.
    const double nyquist = r.rate / 2.0;
    // Noise layers skip the pitch checks, so 'freq' and 'to' are not looked at for them.
    if (l.wave != Wave::Noise) {
        if (l.freq <= 0 || l.freq >= nyquist)
            fail("'freq' above 0 and below " + std::to_string(int(nyquist)) + " Hz");
        // A negative 'to' passes without a check, while exactly 0 is refused.
        if (l.to >= 0 && (l.to <= 0 || l.to >= nyquist))
            fail("'to' above 0 and below the Nyquist frequency");
    }
    if (l.at < 0 || l.at >= r.length) fail("'at' from 0 to less than the length");
    // -1 is the one negative duration let through.
    if (l.dur == 0 || (l.dur < 0 && l.dur != -1)) fail("a positive 'dur'");
    if (l.gain < 0) fail("a gain of 0 or more");
    if (l.attack < 0 || l.decay < 0 || l.release < 0)
        fail("attack, decay and release of 0 or more");
    for (double f : {l.lowpass, l.lowpassTo, l.highpass, l.highpassTo, l.bandpass, l.bandpassTo})
        if (f < 0 || f >= nyquist)
            fail("filter frequencies above 0 and below the Nyquist frequency");
    if (l.q <= 0) fail("a positive 'q'");
    // The spacing matters only when there is more than one repeat, so a single one may leave
    // 'every' unset.
    if (l.repeat > 1 && l.every <= 0) fail("a positive 'every' with 'repeat'");
}

}  // namespace

Recipe parseRecipe(const std::string& text, const std::string& file) {
    Recipe r;
    r.file = file;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    bool haveLength = false;
    while (std::getline(in, raw)) {
        // Counted before comments and blank lines are dropped, so that errors give the line number
        // an editor shows.
        ++line;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        std::string word;
        if (!(words >> word)) continue;
        if (word == "length" || word == "rate" || word == "seed") {
            std::string v, extra;
            // The second read must fail: "rate 48000 Hz" is refused because a word is left over.
            if (!(words >> v) || (words >> extra))
                throw DataError(file, lineRef(line), "one value after '" + word + "'");
            double d = number(file, line, word, v);
            if (word == "length") {
                if (d <= 0 || d > 60)
                    throw DataError(file, lineRef(line), "a length above 0 and up to 60 s");
                r.length = d;
                haveLength = true;
            } else if (word == "rate") {
                if (d != std::floor(d) || d < 8000 || d > 192000)
                    throw DataError(file, lineRef(line), "a whole rate from 8000 to 192000 Hz");
                r.rate = int(d);
            } else {
                // The upper limit is the largest 32-bit unsigned value, so the cast below cannot
                // overflow.
                if (d != std::floor(d) || d < 0 || d > 4294967295.0)
                    throw DataError(file, lineRef(line), "a whole seed of 0 or more");
                r.seed = unsigned(d);
            }
            continue;
        }
        auto wave = kWaves.find(word);
        if (wave == kWaves.end())
            throw DataError(
                file, lineRef(line),
                "length, rate, seed or a wave (sine, triangle, square, saw, noise), not '" + word +
                    "'");
        Layer l;
        l.line = line;
        l.wave = wave->second;
        while (words >> word) {
            auto eq = word.find('=');
            // Splits at the first '='. "=440" and "freq=" are refused, and so is "freq = 440",
            // because the spaces make it three words.
            if (eq == std::string::npos || eq == 0 || eq + 1 == word.size())
                throw DataError(file, lineRef(line), "key=value, not '" + word + "'");
            setKey(l, file, word.substr(0, eq), word.substr(eq + 1));
        }
        r.layers.push_back(l);
    }
    // These two errors concern the whole recipe, so they name the file without a line.
    if (!haveLength) throw DataError(file, "", "a 'length' line");
    if (r.layers.empty()) throw DataError(file, "", "at least one layer");
    for (const Layer& l : r.layers) check(r, l);
    return r;
}

// The path doubles as the name shown in errors.
Recipe loadRecipe(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw DataError(path, "", "an existing, readable recipe");
    std::stringstream ss;
    ss << in.rdbuf();
    return parseRecipe(ss.str(), path);
}

}  // namespace soundgen
