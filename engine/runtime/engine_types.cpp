#include "engine/core/type_info.h"
#include "engine/runtime/runtime.h"

namespace eng {

void registerEngineTypes(TypeRegistry& registry) {}

}  // namespace eng
