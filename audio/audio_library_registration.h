// The game audio library's component types and its sound definition asset.
#pragma once

#include "engine/core/type_info.h"

namespace kc::audio {

void registerAudioLibraryTypes(eng::TypeRegistry& registry);

}  // namespace kc::audio
