/*
 * Adds the library's three component classes to the type registry and, through a separate call,
 * SoundDefinition as an asset type.
 */
#include "audio/audio_library_registration.h"

#include "audio/sound_definition.h"
#include "audio/sound_definition_player.h"
#include "audio/sound_instance.h"
#include "audio/sound_source.h"

namespace kc::audio {

void registerAudioLibraryTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<SoundSource, SoundInstance, SoundDefinitionPlayer>(registry);
    eng::registerAssets<SoundDefinition>(registry);
}

}  // namespace kc::audio
