// The game's texts in the player's language. The language is the preference "language"
// ("en" or "fr"); absent or empty, the system's locale decides (anything not French is
// English). Texts and voice lines are looked up as a scene loads or an object is enabled, so
// a change counts from the next scene load on.
//
// Shown-only texts come from the "shown" section of content/text/<language>.json (see
// text_table.h), voice lines' texts from its "lines"; a text another language lacks comes in
// English, with one warning naming the table. In a scene:
//   { "type": "Text", "fontSize": 120 }, { "type": "LocalizedText", "id": "game_name" }
// and in a text field that takes it: "successText": { "shown": "donate_thanks" }.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace kc {

/// The preference key of the chosen language.
inline constexpr const char* kLanguagePreference = "language";

/// "fr" for a French locale or tag ("fr", "fr_FR.UTF-8", "fr-CA"), else "en".
std::string languageOfLocale(std::string_view locale);
/// The current engine's language: the preference when set, else its system locale.
std::string currentLanguage();

/// The text `id` in the current language (shown, then lines), in English when that table
/// lacks it or cannot be read; nullopt, with a warning, when English has none either (or no
/// engine runs).
std::optional<std::string> localizedText(std::string_view id);
/// `text` with each "{name}" replaced by its value.
std::string fillText(std::string text,
                     std::initializer_list<std::pair<std::string_view, std::string>> values);

/// Sets its object's Text from the table when enabled.
class LocalizedText : public eng::Component {
    KC_COMPONENT(LocalizedText)
public:
    std::string id;
    static void describe(eng::Fields<LocalizedText>& f) {
        KC_FIELDS(f, id);
        f.check(
            "id", [](const LocalizedText& t) { return !t.id.empty(); },
            "a text id of content/text/en.json");
    }
    void onEnable() override;

private:
    bool warnedNoText_ = false;
};

/// A text a scene sets: written as it is, or { "shown": "<id>" } for the table's text in the
/// current language (looked up as the scene loads).
struct LocalizedString {
    std::string text;
    LocalizedString() = default;
    LocalizedString(std::string t) : text(std::move(t)) {}  // implicit: a plain text
    LocalizedString(const char* t) : text(t) {}
    operator const std::string&() const { return text; }
    bool empty() const { return text.empty(); }
    bool operator==(const LocalizedString&) const = default;
};

}  // namespace kc

template <>
struct eng::FieldTraits<kc::LocalizedString> {
    static void load(const Json& j, kc::LocalizedString& v, LoadContext& c, const std::string& p);
    static Json save(const kc::LocalizedString& v) { return v.text; }
};
