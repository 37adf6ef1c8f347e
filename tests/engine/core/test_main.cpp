// The test program's one place that registers the types its scenes name.
#include <gtest/gtest.h>

#include "tests/engine/core/test_components.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    eng::TypeRegistry& types = eng::TypeRegistry::get();
    test::registerTestTypes(types);
    return RUN_ALL_TESTS();
}
