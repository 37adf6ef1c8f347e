// The test program's one place that registers the types its scenes name.
#include <gtest/gtest.h>

#include "engine/core/type_info.h"

namespace test {
void registerSwitchAfter(eng::TypeRegistry& registry);
}  // namespace test

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    eng::TypeRegistry& types = eng::TypeRegistry::get();
    test::registerSwitchAfter(types);
    return RUN_ALL_TESTS();
}
