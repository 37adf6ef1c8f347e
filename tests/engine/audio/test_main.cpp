// The test program's one place that registers the types its scenes name.
#include <gtest/gtest.h>

#include "engine/audio/audio_registration.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    eng::TypeRegistry& types = eng::TypeRegistry::get();
    eng::registerAudioTypes(types);
    return RUN_ALL_TESTS();
}
