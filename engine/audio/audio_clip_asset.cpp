/*
 * Loads audio files of the game's content as clip assets. A DataError while loading and a missing
 * file both end in a logged error and an empty clip named after the path, so callers get an asset
 * either way.
 */
#include "engine/audio/audio_clip_asset.h"

#include "engine/core/content_manifest.h"
#include "engine/core/error.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"

namespace eng {

ClipRef loadContentClip(const std::string& fullPath, const std::string& name) {
    std::string bytes = readFileBytes(fullPath, name, "an existing, readable audio file");
    // Checks the very bytes that are decoded next, so the file is read only once.
    checkContentFile(fullPath, bytes, name);
    return AudioClip::decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, name);
}

std::shared_ptr<AudioClipAsset> AudioClipAsset::loadFile(const std::string& fullPath,
                                                         const std::string& path, LoadContext&,
                                                         const std::string&) {
    auto a = std::make_shared<AudioClipAsset>();
    try {
        a->clip = loadContentClip(fullPath, path);  // named as data refers to it
    } catch (const DataError& e) {
        // Only a DataError becomes an empty clip; other exceptions go on to the caller.
        logError(e.what());
        a->clip = AudioClip::makeEmpty(path);
    }
    return a;
}

std::shared_ptr<AudioClipAsset> AudioClipAsset::loadMissingFile(const std::string& path) {
    logError(
        DataError(path, "", "an existing audio file (OGG Vorbis or WAV); it plays nothing").what());
    auto a = std::make_shared<AudioClipAsset>();
    a->clip = AudioClip::makeEmpty(path);
    return a;
}

}  // namespace eng
