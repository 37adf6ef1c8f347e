/*
 * Chooses once, at start, between two objects by the count that BananaPiece raises for each slice
 * taken fully burnt; either reference may be left unset.
 */
#include "game/kitchen/banana/change_type_of_bananas_if_grilled.h"

#include "engine/core/log.h"
#include "game/flow/game_state.h"

namespace kc {

void ChangeTypeOfBananasIfGrilled::start() {
    int burnt = 0;
    if (GameState* state = GameState::instance.get())
        burnt = state->grilledBananaCount;
    else
        eng::logWarning(describeSelf() + ": no game state; the good bananas are shown");
    if (auto* good = bananasGood.get()) good->setActive(burnt <= 0);
    if (auto* burned = bananasBurned.get()) burned->setActive(burnt > 0);
}

}  // namespace kc
