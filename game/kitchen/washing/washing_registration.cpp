#include "game/kitchen/kitchen_registration.h"

namespace kc {

void registerWashingTypes(eng::TypeRegistry&) {}

}  // namespace kc
