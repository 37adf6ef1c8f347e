// What a speech bubble says: its words and the voice line that speaks them, and the records
// the bubble service keeps for messages and buttons.
//
// In data a message is a plain text, or an object naming a voice line of the content build
// in the current language (its text and its clip come from one entry of content/text/
// <language>.json), or a shown-only text of that table:
//   "message": "Hello!"
//   "message": { "voice": "wind_the_clock" }
//   "message": { "shown": "demo_yes" }
//   "message": { "text": "Wind the clock!", "clip": "voice/en/wind_the_clock.ogg" }
//   "message": null                          (no text: shows nothing)
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip_asset.h"
#include "engine/core/fields.h"

namespace kc {

/// How much ClearAll removes. Buttons go in both modes.
enum class BubbleClearMode { LeavePersistent = 0, ClearAll = 1 };

/// The words in a bubble and the voice line played when the bubble is made.
struct BubbleMessage {
    /// UTF-8, may span several lines. No value: a message that shows nothing.
    std::optional<std::string> text;
    /// May be null: a bubble without a voice. Shared with the asset store.
    eng::AssetRef<eng::AudioClipAsset> audioClip;

    BubbleMessage() = default;
    // A plain string is a message with that text and no voice (implicit on purpose).
    BubbleMessage(std::string t) : text(std::move(t)) {}
    BubbleMessage(const char* t) : text(std::string(t)) {}
    BubbleMessage(std::string t, eng::AssetRef<eng::AudioClipAsset> clip)
        : text(std::move(t)), audioClip(std::move(clip)) {}

    /// The voice line `id` of the current engine's content in its current language (voice/
    /// <language>/voice_lines.json; English where that language lacks the index, the line
    /// or its clip, with one warning): its text and its clip. Throws eng::Error naming the
    /// operation when the English index or line is missing.
    static BubbleMessage voiceLine(std::string_view id);

    /// Texts compare by content, clips by identity.
    bool operator==(const BubbleMessage& o) const {
        return text == o.text && audioClip == o.audioClip;
    }
};

}  // namespace kc

// Loads the data forms above; a voice line id must be in the index (DataError otherwise).
template <>
struct eng::FieldTraits<kc::BubbleMessage> {
    static void load(const Json& j, kc::BubbleMessage& v, LoadContext& c, const std::string& p);
    static Json save(const kc::BubbleMessage& v);
};

namespace kc {

/// A message as the layers keep it.
struct BubbleMessageData {
    BubbleMessage message;
    /// When a message bubble is on screen, change its words and play the new line in it
    /// instead of replacing the bubble.
    bool reuseExisting = false;
    /// Survives clearing in LeavePersistent mode (scene switches, the hints' clearing).
    bool persistent = false;

    BubbleMessageData() = default;
    // Made from a message alone, both flags are false (implicit on purpose).
    BubbleMessageData(BubbleMessage m) : message(std::move(m)) {}
    BubbleMessageData(BubbleMessage m, bool reuse, bool persist)
        : message(std::move(m)), reuseExisting(reuse), persistent(persist) {}

    bool operator==(const BubbleMessageData&) const = default;

    static void describe(eng::Fields<BubbleMessageData>& f) {
        KC_FIELDS(f, message, reuseExisting, persistent);
    }
};

/// A button bubble: its label and voice line, and what a click does. The action runs on
/// the frame thread; it should hold scene objects by eng::Ref, since it may outlive them.
struct BubbleButtonData {
    BubbleMessage msg;
    std::function<void()> action;
};

/// Where the content build writes a language's voice line index (content-relative):
/// "voice/fr/voice_lines.json".
std::string voiceLineIndexPath(std::string_view language);

}  // namespace kc

KC_ENUM(kc::BubbleClearMode, {"LeavePersistent", 0}, {"ClearAll", 1})
