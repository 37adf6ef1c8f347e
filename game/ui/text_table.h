// One language's texts, content/text/<language>.json:
//   { "language": "fr",
//     "lines": { "wind_the_clock": "Remonte l'horloge !", ... },   spoken and shown
//     "shown": { "game_name": "L'Horloge de cuisine", ... } }      shown only, no voice
// The content build speaks every line into a voice clip; the game draws both kinds. English
// is the complete table; another language may leave entries out, which then come in
// English. Plain JSON (no comments): the build reads it too.
//
// This reader depends on nothing but JSON and the engine's DataError, so the build's sound
// tool checks a table exactly as the game reads it.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kc {

/// The language every table falls back to.
inline constexpr const char* kFallbackLanguage = "en";

struct TextTableData {
    std::string language;
    std::map<std::string, std::string, std::less<>> lines;
    std::map<std::string, std::string, std::less<>> shown;

    /// The text of `id`: a shown text, else a line; null when the table has neither.
    const std::string* find(std::string_view id) const;
};

/// Lower case letters, digits and '_', not empty.
bool isTextId(std::string_view id);

/// Checks a parsed table. Throws eng::DataError naming `file`, the place in it ("/lines/
/// wind_the_clock") and what was expected.
TextTableData readTextTable(const nlohmann::json& j, const std::string& file);

/// Where a language's table lives, content-relative: "text/fr.json".
std::string textTablePath(std::string_view language);

}  // namespace kc
