/*
 * Prepares sound clips held as interleaved float samples, and writes the JSON index that ties
 * voice lines to their clip files. Levelling and trimming both change the caller's buffer in place
 * and leave a silent one as it is. The index is built from one or two text tables, and a table
 * that cannot be read or does not fit its fallback ends the work with a DataError.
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
#include "game/ui/text_table.h"

namespace soundgen {

using eng::DataError;

// One gain serves the whole clip, and the peak ceiling wins over the loudness target. With
// loudness -30, peak -10, target -16 and ceiling -1, the wanted gain of 14 would put the peak at
// 4, so the gain becomes 9 and the loudness ends at -21.
LevelResult normalize(std::vector<float>& s, int channels, int rate, double targetDb,
                      double ceilingDb) {
    LevelResult r;
    eng::LoudnessStats m = eng::measureLoudness(s, channels, rate);
    // Silence has no usable loudness to scale from, so the samples stay untouched and the result
    // keeps its defaults.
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
    // Starting at the frame count marks "nothing loud found", which the check after the loop
    // relies on.
    size_t first = frames, last = 0;
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            if (std::fabs(s[f * channels + c]) > threshold) {
                first = std::min(first, f);
                last = f;
            }
    if (first == frames) return;
    const size_t keep = size_t(keepSeconds * rate);
    // The sizes are unsigned, so the subtraction is made only when it cannot wrap below zero.
    first = first > keep ? first - keep : 0;
    last = std::min(frames - 1, last + keep);
    std::vector<float> out(s.begin() + first * channels, s.begin() + (last + 1) * channels);
    // Short fades at the cut ends, so the trimmed clip starts and stops without a click.
    const size_t fade = std::min<size_t>(size_t(0.005 * rate), (last - first + 1) / 2);
    // The fade is at most half the clip, so the two ramps never overlap; a one-frame clip gets no
    // fade and no division by zero.
    const size_t n = out.size() / size_t(channels);
    for (size_t f = 0; f < fade; ++f)
        for (int c = 0; c < channels; ++c) {
            float g = float(f) / float(fade);
            out[f * channels + c] *= g;
            out[(n - 1 - f) * channels + c] *= g;
        }
    s = std::move(out);
}

namespace {

kc::TextTableData loadTable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path, "", "an existing, readable text table");
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(ss.str());
    } catch (const nlohmann::json::exception& e) {
        throw DataError(path, "", std::string("valid JSON (") + e.what() + ")");
    }
    return kc::readTextTable(j, path);
}

}  // namespace

// With a fallback, its ids decide which lines are written, and `missing` receives those the table
// lacks. These take both text and clip folder from the fallback's language.
void writeVoiceIndex(const std::string& outPath, const std::string& tablePath,
                     const std::string& fallbackPath, std::vector<std::string>& missing) {
    const kc::TextTableData table = loadTable(tablePath);
    nlohmann::json lines = nlohmann::json::array();
    auto add = [&](const std::string& id, const std::string& text, const std::string& lang) {
        lines.push_back(
            {{"id", id}, {"text", text}, {"clip", "voice/" + lang + "/" + id + ".ogg"}});
    };
    missing.clear();
    if (fallbackPath.empty()) {
        for (const auto& [id, text] : table.lines) add(id, text, table.language);
    } else {
        const kc::TextTableData fallback = loadTable(fallbackPath);
        // An id found only in the table would be dropped silently by the loop below, so it is
        // refused first.
        for (const auto& [id, text] : table.lines)
            if (!fallback.lines.count(id))
                throw DataError(tablePath, "/lines/" + id,
                                "a line that " + fallbackPath + " has too (it holds them all)");
        for (const auto& [id, text] : fallback.lines) {
            auto own = table.lines.find(id);
            if (own != table.lines.end()) {
                add(id, own->second, table.language);
            } else {
                add(id, text, fallback.language);
                missing.push_back(id);
            }
        }
    }
    // Opening empties an existing file, so this waits until both tables have been read and
    // checked.
    std::ofstream out(outPath, std::ios::binary);
    if (!out) throw DataError(outPath, "", "a writable index file");
    out << nlohmann::json{{"language", table.language}, {"voiceLines", lines}}.dump(2) << "\n";
}

}  // namespace soundgen
