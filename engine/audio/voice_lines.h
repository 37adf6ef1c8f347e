// The index of voice lines made by the content build for one language: each line's id, the
// text shown in its bubble and the clip that speaks it. Both come from one entry of the
// language's text table, so what a bubble says and what it shows never drift apart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct VoiceLine {
    std::string id;        ///< "wind_the_clock"
    std::string text;      ///< "Wind the clock!", UTF-8
    std::string clip;      ///< content-relative clip path, "voice/en/wind_the_clock.ogg"
    std::string clipFile;  ///< the clip's full path
};

class VoiceLineIndex {
public:
    /// Reads the index the content build writes (<content>/voice/<language>/voice_lines.json).
    /// The clip paths are resolved against `contentRoot`, by default the folder that holds
    /// the index's "voice" folder.
    /// Throws DataError naming the file, the entry and what was expected.
    static VoiceLineIndex load(const std::string& path, const std::string& contentRoot = {});

    /// The line with that id, or null.
    const VoiceLine* find(std::string_view id) const;
    const std::vector<VoiceLine>& lines() const { return lines_; }

private:
    std::vector<VoiceLine> lines_;
};

}  // namespace eng
