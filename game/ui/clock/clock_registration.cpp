/*
 * Adds the seven clock component types to the registry it is handed, and keeps no state of its
 * own.
 */
#include "game/game_registration.h"
#include "game/ui/clock/kitchen_clock.h"

namespace kc {

void registerClockTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<ClockFill, ClockCursor, ClockHurryUp, SmallClockHurryUp,
                            SetClockEndReachedAnimation, ClockEnterWhenGameRunning,
                            HideClockInCalmPlay>(registry);
}

}  // namespace kc
