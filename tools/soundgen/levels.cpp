/*
 * Sets the level of sound clips, trims their silent ends, and turns voice line texts into a JSON
 * index. The two sample functions change the caller's interleaved buffer in place and keep no
 * state between calls. The voice index is built by sending each file through readVoiceText, which
 * throws DataError at the first rule broken. The output is opened only after all texts have
 * passed, so a bad text leaves an earlier index untouched.
 */
#include "tools/soundgen/levels.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/loudness.h"
#include "engine/core/error.h"

namespace soundgen {

using eng::DataError;

// Measures once and then works in dB, where a gain simply adds to both loudness and peak. With
// target -26 and ceiling -3, a clip at loudness -30 and peak -5 wants +4 dB, which would put the
// peak at -1. The gain is cut to +2, and the clip ends at loudness -28 and peak -3.
LevelResult normalize(std::vector<float>& s, int channels, int rate, double targetDb,
                      double ceilingDb) {
    LevelResult r;
    eng::LoudnessStats m = eng::measureLoudness(s, channels, rate);
    // Silence has no useful level to scale from, and the gain would be huge. The result keeps its
    // zero defaults, which are not measured levels.
    if (m.peak <= 0 || m.loudnessDb <= -200) return r;
    r.gainDb = targetDb - m.loudnessDb;
    if (m.peakDb + r.gainDb > ceilingDb) {
        r.gainDb = ceilingDb - m.peakDb;
        r.peakLimited = true;
    }
    const float g = float(eng::fromDb(r.gainDb));
    for (float& v : s) v *= g;
    r.loudnessDb = m.loudnessDb + r.gainDb;
    r.peakDb = m.peakDb + r.gainDb;
    return r;
}

void trimSilence(std::vector<float>& s, int channels, int rate, double keepSeconds) {
    const float threshold = float(eng::fromDb(-60));
    const size_t frames = s.size() / size_t(channels);
    // first == frames means that no loud frame was found. A frame counts as loud when any one of
    // its channels passes the threshold, so channels are never cut apart.
    size_t first = frames, last = 0;
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            if (std::fabs(s[f * channels + c]) > threshold) {
                first = std::min(first, f);
                last = f;
            }
    if (first == frames) return;
    const size_t keep = size_t(keepSeconds * rate);
    // Compared before subtracting because size_t would wrap below zero. At 48000 Hz, 0.02 s is 960
    // frames, so a sound starting at frame 500 keeps everything from frame 0.
    first = first > keep ? first - keep : 0;
    last = std::min(frames - 1, last + keep);
    // last is the final frame kept, hence the + 1 for the end of the range.
    std::vector<float> out(s.begin() + first * channels, s.begin() + (last + 1) * channels);
    // Short fades at the cut ends, so the trimmed clip starts and stops without a click.
    const size_t fade = std::min<size_t>(size_t(0.005 * rate), (last - first + 1) / 2);
    const size_t n = out.size() / size_t(channels);
    // The fade is 240 frames at 48000 Hz, but at most half the clip, so the two ramps do not
    // overlap. The gain starts at 0, which makes the outermost frames fully silent.
    for (size_t f = 0; f < fade; ++f)
        for (int c = 0; c < channels; ++c) {
            float g = float(f) / float(fade);
            out[f * channels + c] *= g;
            out[(n - 1 - f) * channels + c] *= g;
        }
    s = std::move(out);
}

std::string readVoiceText(const std::string& path) {
    namespace fs = std::filesystem;
    std::string id = fs::path(path).stem().string();
    // The stem becomes the id and part of the clip path, so it is checked before the file is
    // opened.
    if (id.empty() || !std::all_of(id.begin(), id.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        }))
        throw DataError(path, "", "a file name of lower case letters, digits and underscores");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path, "", "an existing, readable voice line");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // Line ends at the end of the file are already gone, so a newline found here has more text
    // after it.
    if (text.find('\n') != std::string::npos) throw DataError(path, "line 2", "one line of text");
    if (text.find_first_not_of(" \t") == std::string::npos)
        throw DataError(path, "line 1", "the line's text");
    try {
        (void)nlohmann::json(text).dump();  // throws on bytes that are not UTF-8
    } catch (const nlohmann::json::type_error&) {
        throw DataError(path, "line 1", "UTF-8 text");
    }
    return text;
}

void writeVoiceIndex(const std::string& outPath, const std::vector<std::string>& textFiles) {
    namespace fs = std::filesystem;
    std::vector<std::string> files = textFiles;
    // Sorting a copy makes the index independent of the order in which the files were passed.
    std::sort(files.begin(), files.end());
    nlohmann::json lines = nlohmann::json::array();
    for (const std::string& f : files) {
        std::string id = fs::path(f).stem().string();
        // Ids come from the stem alone, so a/hello.txt and b/hello.txt clash although their paths
        // differ.
        for (const auto& l : lines)
            if (l["id"] == id) throw DataError(f, "", "a voice line id not used by another file");
        lines.push_back({{"id", id}, {"text", readVoiceText(f)}, {"clip", "voice/" + id + ".ogg"}});
    }
    std::ofstream out(outPath, std::ios::binary);
    if (!out) throw DataError(outPath, "", "a writable index file");
    out << nlohmann::json{{"voiceLines", lines}}.dump(2) << "\n";
}

}  // namespace soundgen
