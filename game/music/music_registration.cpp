/*
 * Adds the two music components to the registry it is given.
 */
#include "game/game_registration.h"
#include "game/music/music_player.h"

namespace kc {

void registerMusicTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<MusicPlayer, SceneMusic>(registry);
}

}  // namespace kc
