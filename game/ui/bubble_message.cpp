#include "game/ui/bubble_message.h"

#include <set>

#include "engine/audio/voice_lines.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ui/localized_text.h"
#include "game/ui/text_table.h"

namespace kc {

// A language's voice line index as an asset, so that each engine's store reads it once and
// a test's fresh engine never sees another run's lines. What is wrong with it is kept, not
// thrown, so that a language other than English can fall back with one warning.
class VoiceLineTable : public eng::Asset {
    KC_ASSET(VoiceLineTable)
public:
    eng::VoiceLineIndex index;
    std::string problem;  // empty when the index is usable
    bool problemReported = false;
    std::set<std::string, std::less<>> reported;  // ids and clips already warned about

    static std::shared_ptr<VoiceLineTable> loadFile(const std::string& fullPath,
                                                    const std::string& path, eng::LoadContext&,
                                                    const std::string&) {
        auto t = std::make_shared<VoiceLineTable>();
        try {
            t->index = eng::VoiceLineIndex::load(fullPath);
        } catch (const eng::DataError& e) {
            // Report the content-relative file, as every other data error does.
            t->problem = eng::DataError(path, e.path(), e.expected()).what();
        }
        return t;
    }
    static std::shared_ptr<VoiceLineTable> loadMissingFile(const std::string& path) {
        auto t = std::make_shared<VoiceLineTable>();
        t->problem = "the voice line index " + path + " is missing (build the content)";
        return t;
    }
    bool firstReport(std::string_view what) { return reported.insert(std::string(what)).second; }
};

std::string voiceLineIndexPath(std::string_view language) {
    return "voice/" + std::string(language) + "/voice_lines.json";
}

namespace {

// The line's message, or an empty optional with `why` saying what is missing. Another
// language than English falls back to the English line, with one warning naming the file,
// when its index, the line or the line's clip is missing.
std::optional<BubbleMessage> findVoiceLine(eng::AssetStore& store, std::string_view id,
                                           std::string& why) {
    const std::string language = currentLanguage();
    if (language != kFallbackLanguage) {
        auto t = store.load<VoiceLineTable>(voiceLineIndexPath(language));
        if (!t->problem.empty()) {
            if (!t->problemReported)
                eng::logWarning("Voice lines: " + t->problem + "; spoken in English");
            t->problemReported = true;
        } else if (const eng::VoiceLine* line = t->index.find(id); !line) {
            if (t->firstReport(id))
                eng::logWarning("Voice lines: no \"" + std::string(id) + "\" in " + t->path +
                                "; spoken in English");
        } else if (store.resolve(line->clip).empty()) {
            if (t->firstReport(line->clip))
                eng::logWarning("Voice lines: " + line->clip + " is missing; \"" + std::string(id) +
                                "\" is shown and spoken in English");
        } else {
            return BubbleMessage(line->text, store.load<eng::AudioClipAsset>(line->clip));
        }
    }
    auto t = store.load<VoiceLineTable>(voiceLineIndexPath(kFallbackLanguage));
    if (!t->problem.empty()) {
        why = t->problem;
        return std::nullopt;
    }
    const eng::VoiceLine* line = t->index.find(id);
    if (!line) {
        why = "no voice line \"" + std::string(id) + "\" in " + t->path;
        return std::nullopt;
    }
    // A clip file that is missing or broken logs its error and plays nothing.
    return BubbleMessage(line->text, store.load<eng::AudioClipAsset>(line->clip));
}

}  // namespace

BubbleMessage BubbleMessage::voiceLine(std::string_view id) {
    std::string why;
    auto m = findVoiceLine(eng::engine().assets, id, why);
    if (!m) throw eng::Error("BubbleMessage::voiceLine: " + why);
    return *m;
}

}  // namespace kc

void eng::FieldTraits<kc::BubbleMessage>::load(const Json& j, kc::BubbleMessage& v, LoadContext& c,
                                               const std::string& p) {
    v = {};
    if (j.is_null()) return;
    if (j.is_string()) {
        v.text = j.get<std::string>();
        return;
    }
    const char* expected =
        "a text, null, or an object with \"voice\", \"shown\", or \"text\" and \"clip\"";
    if (!j.is_object()) c.fail(p, expected);
    for (auto& [k, value] : j.items())
        if (k != "voice" && k != "shown" && k != "text" && k != "clip")
            c.fail(p + "/" + k, expected);
    if (j.contains("shown")) {
        // A text of the current language's table, without a voice (a button's label).
        if (j.size() != 1) c.fail(p, "a \"shown\" text id alone");
        const Json& id = j["shown"];
        if (!id.is_string() || !kc::isTextId(id.get<std::string>()))
            c.fail(p + "/shown", "a text id of lower case letters, digits and _");
        v.text = kc::localizedText(id.get<std::string>()).value_or("");
        return;
    }
    if (j.contains("voice")) {
        // The index gives both, so that what is shown and what is heard cannot differ.
        if (j.contains("text") || j.contains("clip"))
            c.fail(p, "either a \"voice\" line or a \"text\" with its \"clip\", not both");
        const Json& id = j["voice"];
        if (!id.is_string()) c.fail(p + "/voice", "a voice line id");
        if (!c.assets()) c.fail(p + "/voice", "a voice line id (no content here to look it up)");
        std::string why;
        auto m = kc::findVoiceLine(*c.assets(), id.get<std::string>(), why);
        if (!m) c.fail(p + "/voice", "a voice line id (" + why + ")");
        v = *m;
        return;
    }
    if (j.contains("text") && !j["text"].is_null())
        FieldTraits<std::string>::load(j["text"], v.text.emplace(), c, p + "/text");
    if (j.contains("clip"))
        FieldTraits<AssetRef<AudioClipAsset>>::load(j["clip"], v.audioClip, c, p + "/clip");
}

eng::Json eng::FieldTraits<kc::BubbleMessage>::save(const kc::BubbleMessage& v) {
    if (!v.audioClip) return v.text ? Json(*v.text) : Json();
    Json o = Json::object();
    o["text"] = v.text ? Json(*v.text) : Json();
    o["clip"] = FieldTraits<AssetRef<AudioClipAsset>>::save(v.audioClip);
    return o;
}
