#include "game/ui/bubble_message.h"

#include "engine/audio/voice_lines.h"
#include "engine/core/engine.h"

namespace kc {

// The voice line index as an asset, so that each engine's store reads it once and a test's
// fresh engine never sees another run's lines.
class VoiceLineTable : public eng::Asset {
    KC_ASSET(VoiceLineTable)
public:
    eng::VoiceLineIndex index;

    static std::shared_ptr<VoiceLineTable> loadFile(const std::string& fullPath,
                                                    const std::string& path, eng::LoadContext&,
                                                    const std::string&) {
        auto t = std::make_shared<VoiceLineTable>();
        try {
            t->index = eng::VoiceLineIndex::load(fullPath);
        } catch (const eng::DataError& e) {
            // Report the content-relative file, as every other data error does.
            throw eng::DataError(path, e.path(), e.expected());
        }
        return t;
    }
};

}  // namespace kc

namespace kc {

namespace {

// The line's message, or an empty optional with `why` saying what is missing.
std::optional<BubbleMessage> findVoiceLine(eng::AssetStore& store, std::string_view id,
                                           std::string& why) {
    std::shared_ptr<VoiceLineTable> table;
    try {
        table = store.load<VoiceLineTable>(kVoiceLineIndexPath);
    } catch (const eng::DataError& e) {
        why = e.path().empty() && e.file() == kVoiceLineIndexPath &&
                      e.expected() == "an existing content file"
                  ? std::string("the voice line index ") + kVoiceLineIndexPath +
                        " is missing (build the content)"
                  : std::string(e.what());
        return std::nullopt;
    }
    const eng::VoiceLine* line = table->index.find(id);
    if (!line) {
        why = "no voice line \"" + std::string(id) + "\" in " + kVoiceLineIndexPath;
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
    const char* expected = "a text, null, or an object with \"voice\", or \"text\" and \"clip\"";
    if (!j.is_object()) c.fail(p, expected);
    for (auto& [k, value] : j.items())
        if (k != "voice" && k != "text" && k != "clip") c.fail(p + "/" + k, expected);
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
