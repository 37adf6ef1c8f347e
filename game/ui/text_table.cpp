/*
 * Validates one language's parsed JSON and turns it into lookup maps. readTextTable checks the
 * top-level keys and the language code, hands each section to readSection, and compares the two
 * sections last, once both are filled. The first problem found throws a DataError, so a caller
 * gets either a complete table or none.
 */
#include "game/ui/text_table.h"

#include <algorithm>

#include "engine/core/error.h"

namespace kc {

using eng::DataError;

const std::string* TextTableData::find(std::string_view id) const {
    // For a table from readTextTable the order of the two lookups does not matter, since an id
    // present in both is rejected there.
    if (auto it = shown.find(id); it != shown.end()) return &it->second;
    if (auto it = lines.find(id); it != lines.end()) return &it->second;
    return nullptr;
}

bool isTextId(std::string_view id) {
    // all_of is true for an empty range, so emptiness has to be tested separately.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::string textTablePath(std::string_view language) {
    return "text/" + std::string(language) + ".json";
}

namespace {

void readSection(const nlohmann::json& j, const char* name, bool oneLine,
                 std::map<std::string, std::string, std::less<>>& out, const std::string& file) {
    const std::string at = std::string("/") + name;
    if (!j.is_object()) throw DataError(file, at, "an object of text ids and their texts");
    for (auto& [id, value] : j.items()) {
        const std::string here = at + "/" + id;
        if (!isTextId(id))
            throw DataError(file, here, "an id of lower case letters, digits and underscores");
        if (!value.is_string()) throw DataError(file, here, "a text");
        const std::string& text = value.get_ref<const std::string&>();
        // npos means no character other than white space was found, which is also the result for
        // an empty text.
        if (text.find_first_not_of(" \t\r\n") == std::string::npos)
            throw DataError(file, here, "a text that is not blank");
        // A voice line is one sentence said at once; a shown text may wrap.
        if (oneLine && text.find_first_of("\r\n") != std::string::npos)
            throw DataError(file, here, "one line of text (it is spoken as one)");
        out.emplace(id, text);
    }
}

}  // namespace

TextTableData readTextTable(const nlohmann::json& j, const std::string& file) {
    if (!j.is_object())
        throw DataError(file, "", "an object with \"language\", \"lines\" and \"shown\"");
    // Because "shown" is optional, a misspelled key would otherwise pass unnoticed and its texts
    // would be lost; here "show" is reported as "/show".
    for (auto& [key, value] : j.items())
        if (key != "language" && key != "lines" && key != "shown")
            throw DataError(file, "/" + key, "only \"language\", \"lines\" and \"shown\"");
    TextTableData t;
    // The order of these tests matters: the key must exist before it is indexed, and it must be a
    // string before get_ref reads it as one. "fr" passes; "FR" and "fr-ca" do not.
    if (!j.contains("language") || !j["language"].is_string() ||
        j["language"].get_ref<const std::string&>().empty() ||
        !std::all_of(j["language"].get_ref<const std::string&>().begin(),
                     j["language"].get_ref<const std::string&>().end(),
                     [](char c) { return c >= 'a' && c <= 'z'; }))
        throw DataError(file, "/language", "a language code of lower case letters (\"fr\")");
    t.language = j["language"];
    if (!j.contains("lines")) throw DataError(file, "/lines", "the voice lines' texts");
    readSection(j["lines"], "lines", true, t.lines, file);
    if (j.contains("shown")) readSection(j["shown"], "shown", false, t.shown, file);
    // An id in both sections would let the shown text hide the spoken line in find, so the picture
    // and the voice could differ.
    for (const auto& [id, text] : t.shown)
        if (t.lines.count(id))
            throw DataError(file, "/shown/" + id, "an id that is not also a line");
    return t;
}

}  // namespace kc
