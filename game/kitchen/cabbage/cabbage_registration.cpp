#include "game/kitchen/kitchen_registration.h"

namespace kc {

void registerCabbageTypes(eng::TypeRegistry&) {}

}  // namespace kc
