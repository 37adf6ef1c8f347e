#include "tests/input/input_fixture.h"

namespace test {
std::vector<std::string>& pointerLog() {
    static std::vector<std::string> l;
    return l;
}
void registerInputTestTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<PointerLog, ThrowOnDown>(registry);
}
}  // namespace test
