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

/// Checks voice line text files and writes the index that VoiceLineIndex reads. Each file is
/// content/voice/<id>.txt holding one line of UTF-8 text; ids are lower case letters, digits
/// and underscores. Throws eng::DataError naming the file.
void writeVoiceIndex(const std::string& outPath, const std::vector<std::string>& textFiles);

/// The text of one voice line file, checked as writeVoiceIndex checks it.
std::string readVoiceText(const std::string& path);

}  // namespace soundgen
