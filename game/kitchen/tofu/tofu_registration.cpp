#include "game/kitchen/kitchen_registration.h"

namespace kc {

void registerTofuTypes(eng::TypeRegistry&) {}

}  // namespace kc
