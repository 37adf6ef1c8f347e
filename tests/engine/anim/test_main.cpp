// The test program's one place that registers the types its scenes name.
#include <gtest/gtest.h>

#include "engine/anim/anim_registration.h"

namespace test {
void registerProbe(eng::TypeRegistry& registry);
void registerAnimatorTestTypes(eng::TypeRegistry& registry);
}  // namespace test

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    eng::TypeRegistry& types = eng::TypeRegistry::get();
    eng::registerAnimTypes(types);
    test::registerProbe(types);
    test::registerAnimatorTestTypes(types);
    return RUN_ALL_TESTS();
}
