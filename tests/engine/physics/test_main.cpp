// The test program's one place that registers the types its scenes name.
#include <gtest/gtest.h>

#include "engine/physics/physics_registration.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    eng::TypeRegistry& types = eng::TypeRegistry::get();
    eng::registerPhysicsTypes(types);
    return RUN_ALL_TESTS();
}
