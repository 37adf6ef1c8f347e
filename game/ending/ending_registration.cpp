/*
 * Adds the ending's component types, from the door and its handle to the host and the restart
 * button, to the registry.
 */
#include "game/ending/door.h"
#include "game/ending/door_opener.h"
#include "game/ending/hodor_script.h"
#include "game/ending/restart_button.h"
#include "game/game_registration.h"

namespace kc {

void registerEndingTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<Door, DoorHandle, DoorOpener, DringDring, HodorScript, Belhomme2,
                            RestartButtonOnEnable>(registry);
}

}  // namespace kc
