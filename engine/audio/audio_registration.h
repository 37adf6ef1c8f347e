// The engine audio layer's component types and its clip asset.
#pragma once

#include "engine/core/type_info.h"

namespace eng {

void registerAudioTypes(TypeRegistry& registry);

}  // namespace eng
