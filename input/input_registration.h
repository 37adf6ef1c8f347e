// The pointer-input library's component types, made known to scene data by name.
#pragma once

#include "engine/core/type_info.h"

namespace kc {

void registerInputTypes(eng::TypeRegistry& registry);

}  // namespace kc
