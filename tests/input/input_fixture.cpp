#include "tests/input/input_fixture.h"

namespace test {
std::vector<std::string>& pointerLog() {
    static std::vector<std::string> l;
    return l;
}
KC_REGISTER_COMPONENT(PointerLog)
KC_REGISTER_COMPONENT(ThrowOnDown)
}  // namespace test
