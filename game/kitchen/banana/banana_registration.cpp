#include "game/kitchen/kitchen_registration.h"

namespace kc {

void registerBananaTypes(eng::TypeRegistry&) {}

}  // namespace kc
