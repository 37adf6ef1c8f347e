// The animation library's component and asset types, and the properties every clip may
// drive (the object's own and its transform's). Drawing components add theirs in
// registerRenderTypes.
#pragma once

#include "engine/core/type_info.h"

namespace eng {

void registerAnimTypes(TypeRegistry& registry);

}  // namespace eng
