// The physics library's component types, made known to scene data by name.
#pragma once

#include "engine/core/type_info.h"

namespace eng {

void registerPhysicsTypes(TypeRegistry& registry);

}  // namespace eng
