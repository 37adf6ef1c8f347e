/*
 * Passes the character components to the engine's type registry in two batches, with the beasts
 * and their progress counter in the first.
 */
#include "game/characters/beast_script.h"
#include "game/characters/cross_manager.h"
#include "game/characters/dring_spawner.h"
#include "game/characters/dwagon_script.h"
#include "game/characters/ending_toys.h"
#include "game/characters/fire_button_random.h"
#include "game/characters/fire_human_animator_script.h"
#include "game/characters/turning_button_script.h"
#include "game/game_registration.h"

namespace kc {

void registerCharacterTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<TurningButtonScript, DringSpawner, DringScript, DwagonScript,
                            FireButtonRandom, FireHumanAnimatorScript,
                            FireHumanAnimatorScriptManager, BeastScript, BeastProgress>(registry);
    // These class names, lower-case initials included, must match their declarations exactly,
    // since they are template arguments and not strings.
    eng::registerComponents<ActivateCorrectMadame, drinkMadame, pousserVerre, SacANuScript,
                            CrossManager>(registry);
}

}  // namespace kc
