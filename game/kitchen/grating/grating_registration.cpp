#include "game/kitchen/kitchen_registration.h"

namespace kc {

void registerGratingTypes(eng::TypeRegistry&) {}

}  // namespace kc
