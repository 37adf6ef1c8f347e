// Audio clips as assets, so that components and sound definitions can name a clip file in
// their data ("clip": "sounds/ding.ogg"). Loaded once per path by the asset store.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/asset.h"
#include "engine/core/fields.h"

namespace eng {

/// Reads a clip of the game's content: the file is checked against its content root's
/// manifest (checkContentFile) before the decoder sees it. DataError naming `name` when it is
/// missing, damaged or not audio. AudioClip::load, used by the build's tools, checks nothing.
[[nodiscard]] ClipRef loadContentClip(const std::string& fullPath, const std::string& name);

class AudioClipAsset : public Asset {
    KC_ASSET(AudioClipAsset)
public:
    /// Never null. A file that is cut short or not audio logs its data error (naming the file)
    /// and gives an empty clip, which plays nothing, so the scene still loads.
    ClipRef clip = AudioClip::makeEmpty("");

    double lengthSeconds() const { return clip->lengthSeconds(); }

    static std::shared_ptr<AudioClipAsset> loadFile(const std::string& fullPath,
                                                    const std::string& path, LoadContext& ctx,
                                                    const std::string& jsonPath);
    /// A missing file: its data error is logged and the clip plays nothing.
    static std::shared_ptr<AudioClipAsset> loadMissingFile(const std::string& path);
};

}  // namespace eng
