#include "tests/game/flow/step_world.h"

namespace test {
KC_REGISTER_COMPONENT(FireCounter)
}
