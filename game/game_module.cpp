/*
 * Forwards each runtime hook to the libraries that do the work: three register functions fill the
 * one registry, and the audio state that start sets up is ended in stop.
 */
#include "game/game_module.h"

#include "audio/audio_library_registration.h"
#include "audio/audio_system.h"
#include "engine/core/type_info.h"
#include "game/game_registration.h"
#include "input/input_registration.h"

namespace kc {

void GameModule::registerTypes(eng::TypeRegistry& registry) {
    registerInputTypes(registry);
    audio::registerAudioLibraryTypes(registry);
    registerGameTypes(registry);
}

void GameModule::start(eng::Engine&) {
    audio::AudioSystem::Init();
}

void GameModule::stop(eng::Engine&) {
    audio::AudioSystem::Shutdown();
}

}  // namespace kc
