// The test program's one place that registers the types its scenes name.
#include <gtest/gtest.h>

#include "engine/anim/anim_registration.h"
#include "engine/render/render_registration.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    eng::TypeRegistry& types = eng::TypeRegistry::get();
    eng::registerAnimTypes(types);
    eng::registerRenderTypes(types);
    return RUN_ALL_TESTS();
}
