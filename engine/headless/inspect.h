// --inspect: a readable listing of the open scenes' objects.
#pragma once

#include <ostream>

namespace eng {
class Engine;
/// Per object: path, active flag, world position, screen rectangle when known, and each
/// component with the fields that differ from its defaults.
void printInspect(Engine& e, std::ostream& out);
}  // namespace eng
