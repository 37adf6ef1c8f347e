// The drawing library's component types, and what animation clips may drive on them.
#pragma once

#include "engine/core/type_info.h"

namespace eng {

void registerRenderTypes(TypeRegistry& registry);

}  // namespace eng
