/*
 * Holds the event log the test receivers share and registers them together with the input
 * library's types.
 */
#include "tests/input/input_fixture.h"

#include "input/input_registration.h"

namespace test {
std::vector<std::string>& pointerLog() {
    static std::vector<std::string> l;
    return l;
}
void InputTestModule::registerTypes(eng::TypeRegistry& registry) {
    kc::registerInputTypes(registry);
    eng::registerComponents<PointerLog, ThrowOnDown>(registry);
}
}  // namespace test
