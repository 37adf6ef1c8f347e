// The test program's one place that registers the types its scenes name.
#include <gtest/gtest.h>

#include "engine/anim/anim_registration.h"
#include "engine/physics/physics_registration.h"
#include "engine/render/render_registration.h"
#include "input/input_registration.h"

namespace test {
void registerInputTestTypes(eng::TypeRegistry& registry);
}  // namespace test

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    eng::TypeRegistry& types = eng::TypeRegistry::get();
    eng::registerPhysicsTypes(types);
    eng::registerAnimTypes(types);
    eng::registerRenderTypes(types);
    kc::registerInputTypes(types);
    test::registerInputTestTypes(types);
    return RUN_ALL_TESTS();
}
