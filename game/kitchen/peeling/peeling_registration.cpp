#include "game/kitchen/kitchen_registration.h"

namespace kc {

void registerPeelingTypes(eng::TypeRegistry&) {}

}  // namespace kc
