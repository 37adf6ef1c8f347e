#include "game/game_module.h"

#include "audio/audio_system.h"
#include "engine/core/type_info.h"

namespace kc {

void GameModule::registerTypes(eng::TypeRegistry& registry) {}

void GameModule::start(eng::Engine&) { audio::AudioSystem::Init(); }

void GameModule::stop(eng::Engine&) { audio::AudioSystem::Shutdown(); }

}  // namespace kc
