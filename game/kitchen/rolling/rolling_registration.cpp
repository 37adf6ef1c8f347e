#include "game/kitchen/kitchen_registration.h"

namespace kc {

void registerRollingTypes(eng::TypeRegistry&) {}

}  // namespace kc
