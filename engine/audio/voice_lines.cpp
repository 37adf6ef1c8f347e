/*
 * Turns the JSON index of voice lines into a lookup from id to text and clip file. Loading
 * validates entries in array order and stops with a DataError at the first bad one, so a returned
 * index is complete. Lookups then scan the loaded entries in file order.
 */
#include "engine/audio/voice_lines.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/error.h"
#include "engine/core/json_read.h"

namespace eng {

VoiceLineIndex VoiceLineIndex::load(const std::string& path, const std::string& contentRoot) {
    nlohmann::json j = readJsonFile(path, path, "an existing voice line index");
    if (!j.is_object() || !j.contains("voiceLines") || !j["voiceLines"].is_array())
        throw DataError(path, "/voiceLines", "an array of voice lines");
    namespace fs = std::filesystem;
    fs::path root = contentRoot;
    if (root.empty()) {
        // Climbs from the index to the folder above "voice": "content/voice/en/voice_lines.json"
        // goes through "content/voice/en" and "content/voice" to "content". With no "voice" folder
        // on the way, the root is the parent of the index's own folder.
        root = fs::path(path).parent_path();
        while (root.has_relative_path() && root.filename() != "voice") root = root.parent_path();
        root = root.has_relative_path() ? root.parent_path()
                                        : fs::path(path).parent_path().parent_path();
    }
    VoiceLineIndex index;
    const auto& arr = j["voiceLines"];
    for (size_t i = 0; i < arr.size(); ++i) {
        const std::string at = "/voiceLines/" + std::to_string(i);
        const auto& e = arr[i];
        for (const char* key : {"id", "text", "clip"})
            if (!e.is_object() || !e.contains(key) || !e[key].is_string())
                throw DataError(path, at + "/" + key, "a string");
        VoiceLine line{e["id"], e["text"], e["clip"], ""};
        // Searches the entries accepted so far, so the error names the second use of a repeated
        // id.
        if (index.find(line.id)) throw DataError(path, at + "/id", "an id not used before");
        line.clipFile = (root / line.clip).string();
        index.lines_.push_back(std::move(line));
    }
    return index;
}

const VoiceLine* VoiceLineIndex::find(std::string_view id) const {
    for (const auto& l : lines_)
        if (l.id == id) return &l;
    return nullptr;
}

}  // namespace eng
