// Each kitchen task registers its own types; registerKitchenTypes adds them all.
#pragma once

#include "engine/core/type_info.h"

namespace kc {

void registerPeelingTypes(eng::TypeRegistry& registry);
void registerGratingTypes(eng::TypeRegistry& registry);
void registerBananaTypes(eng::TypeRegistry& registry);
void registerTofuTypes(eng::TypeRegistry& registry);
void registerCabbageTypes(eng::TypeRegistry& registry);
void registerRollingTypes(eng::TypeRegistry& registry);
void registerWashingTypes(eng::TypeRegistry& registry);

}  // namespace kc
