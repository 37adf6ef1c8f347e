#include "game/ui/localized_text.h"

#include <cctype>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/render/ui_graphics.h"
#include "game/ui/text_table.h"

namespace kc {

namespace {

// A language's table as an asset: each engine's store reads it once, and what went wrong
// with it (missing, broken, an id it lacks) is said once per run.
class TextTable : public eng::Asset {
    KC_ASSET(TextTable)
public:
    TextTableData data;
    std::string problem;  // why the table is unusable; empty when it is fine
    bool problemReported = false;
    std::set<std::string, std::less<>> reportedIds;

    static std::shared_ptr<TextTable> loadFile(const std::string& fullPath, const std::string& path,
                                               eng::LoadContext&, const std::string&) {
        auto t = std::make_shared<TextTable>();
        try {
            t->data = readTextTable(eng::readJsonFile(fullPath, path, "a text table"), path);
        } catch (const eng::DataError& e) {
            t->problem = e.what();
        }
        return t;
    }
    static std::shared_ptr<TextTable> loadMissingFile(const std::string& path) {
        auto t = std::make_shared<TextTable>();
        t->problem = path + " is missing";
        return t;
    }
};

// The table, or null when it cannot be used (said once: an error for the English one, which
// the game needs, a warning for another language, which falls back to English).
TextTable* usableTable(eng::AssetStore& store, std::string_view language) {
    auto t = store.load<TextTable>(textTablePath(language));
    if (t->problem.empty()) return t.get();
    if (!t->problemReported) {
        t->problemReported = true;
        if (language == kFallbackLanguage)
            eng::logError("Texts: " + t->problem + "; texts stay as the scenes have them");
        else
            eng::logWarning("Texts: " + t->problem + "; shown and spoken in English");
    }
    return nullptr;
}

}  // namespace

std::string languageOfLocale(std::string_view locale) {
    // "fr", "fr_FR.UTF-8", "fr-CA", "FR": the language is what comes before '_', '-' or '.'.
    if (locale.size() >= 2 && std::tolower(static_cast<unsigned char>(locale[0])) == 'f' &&
        std::tolower(static_cast<unsigned char>(locale[1])) == 'r' &&
        (locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.' ||
         locale[2] == '@'))
        return "fr";
    return kFallbackLanguage;
}

std::string currentLanguage() {
    if (!eng::Engine::exists()) return kFallbackLanguage;
    eng::Engine& e = eng::engine();
    std::string chosen = e.prefs.getString(kLanguagePreference);
    return languageOfLocale(chosen.empty() ? e.app.locale : chosen);
}

std::optional<std::string> localizedText(std::string_view id) {
    if (!eng::Engine::exists()) return std::nullopt;
    eng::AssetStore& store = eng::engine().assets;
    const std::string language = currentLanguage();
    if (language != kFallbackLanguage) {
        if (TextTable* t = usableTable(store, language)) {
            if (const std::string* text = t->data.find(id)) return *text;
            if (t->reportedIds.insert(std::string(id)).second)
                eng::logWarning("Texts: " + t->path + " has no \"" + std::string(id) +
                                "\"; shown in English");
        }
    }
    TextTable* en = usableTable(store, kFallbackLanguage);
    if (!en) return std::nullopt;
    if (const std::string* text = en->data.find(id)) return *text;
    if (en->reportedIds.insert(std::string(id)).second)
        eng::logWarning("Texts: " + en->path + " has no \"" + std::string(id) + "\"");
    return std::nullopt;
}

std::string fillText(std::string text,
                     std::initializer_list<std::pair<std::string_view, std::string>> values) {
    for (const auto& [name, value] : values) {
        const std::string mark = "{" + std::string(name) + "}";
        for (size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

void LocalizedText::onEnable() {
    auto* t = gameObject().getComponent<eng::ui::Text>();
    if (!t) {
        if (!warnedNoText_) eng::logWarning(describeSelf() + ": no Text on its object");
        warnedNoText_ = true;
        return;
    }
    if (std::optional<std::string> text = localizedText(id)) t->text = std::move(*text);
}

}  // namespace kc

void eng::FieldTraits<kc::LocalizedString>::load(const Json& j, kc::LocalizedString& v,
                                                 LoadContext& c, const std::string& p) {
    if (j.is_string()) {
        v.text = j.get<std::string>();
        return;
    }
    const char* expected = "a text, or { \"shown\": \"<text id>\" }";
    if (!j.is_object() || j.size() != 1 || !j.contains("shown") || !j["shown"].is_string())
        c.fail(p, expected);
    const std::string id = j["shown"].get<std::string>();
    if (!kc::isTextId(id)) c.fail(p + "/shown", "a text id of lower case letters, digits and _");
    // A missing text is a warning from the lookup, and the field stays empty: the scene plays.
    v.text = kc::localizedText(id).value_or("");
}
