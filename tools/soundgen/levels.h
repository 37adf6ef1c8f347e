// The loudness step of the content build: every clip is brought to its kind's target level
// (gated RMS, see engine/audio/loudness.h), never letting a peak above the ceiling.
#pragma once

#include <string>
#include <vector>

namespace soundgen {

struct LevelResult {
    double gainDb = 0;         ///< gain applied
    double loudnessDb = 0;     ///< after the gain
    double peakDb = 0;         ///< after the gain
    bool peakLimited = false;  ///< the ceiling, not the target, set the gain
};

/// Scales mono or interleaved samples to `targetDb` loudness with peaks at most `ceilingDb`.
/// Silence is left as it is.
LevelResult normalize(std::vector<float>& samples, int channels, int rate, double targetDb,
                      double ceilingDb);

/// Cuts leading and trailing silence (below -60 dBFS), keeping `keepSeconds` of it at each end.
void trimSilence(std::vector<float>& samples, int channels, int rate, double keepSeconds = 0.02);

/// Writes the voice line index that VoiceLineIndex reads for one language, from its text
/// table (game/ui/text_table.h): each line's id, text and clip "voice/<language>/<id>.ogg".
/// With a fallback table (English), the lines the table leaves out come from it, text and
/// clip, and `missing` lists them; a line the fallback lacks is an error (it is complete).
/// Throws eng::DataError naming the file.
void writeVoiceIndex(const std::string& outPath, const std::string& tablePath,
                     const std::string& fallbackPath, std::vector<std::string>& missing);

}  // namespace soundgen
