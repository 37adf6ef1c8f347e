#include "engine/audio/audio_clip_asset.h"

#include "engine/core/error.h"
#include "engine/core/log.h"

namespace eng {

std::shared_ptr<AudioClipAsset> AudioClipAsset::loadFile(const std::string& fullPath,
                                                         const std::string& path, LoadContext&,
                                                         const std::string&) {
    auto a = std::make_shared<AudioClipAsset>();
    try {
        a->clip = AudioClip::load(fullPath, path);  // named as data refers to it
    } catch (const DataError& e) {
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
