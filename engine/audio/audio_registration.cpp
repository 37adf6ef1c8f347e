/*
 * Makes the audio components and the clip asset type known to the registry the caller passes in.
 */
#include "engine/audio/audio_registration.h"

#include "engine/audio/audio_clip_asset.h"
#include "engine/audio/audio_source.h"

namespace eng {

void registerAudioTypes(TypeRegistry& registry) {
    registerComponents<AudioSource, AudioListener>(registry);
    registerAssets<AudioClipAsset>(registry);
}

}  // namespace eng
