/*
 * Registers FireCounter for callers that only declare this function.
 */
#include "tests/game/flow/step_world.h"

namespace test {
void registerFireCounter(eng::TypeRegistry& registry) {
    eng::registerComponents<FireCounter>(registry);
}
}  // namespace test
