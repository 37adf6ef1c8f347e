// The test program's one place that registers the types its scenes name.
#include <gtest/gtest.h>

#include "audio/audio_library_registration.h"
#include "engine/anim/anim_registration.h"
#include "engine/audio/audio_registration.h"
#include "engine/physics/physics_registration.h"
#include "engine/render/render_registration.h"
#include "game/game_registration.h"
#include "input/input_registration.h"

namespace test {
// Declared by hand, so the signatures must match the definitions or the program will not link.
// GameTestModule::registerTypes calls the same four; keep both lists in step.
void registerFireCounter(eng::TypeRegistry& registry);
void registerAskEveryFrame(eng::TypeRegistry& registry);
void registerCursorTestDraggable(eng::TypeRegistry& registry);
void registerFlowFaultTypes(eng::TypeRegistry& registry);
}  // namespace test

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Scenes name their component types as strings, so the shared registry is filled before the
    // tests run.
    eng::TypeRegistry& types = eng::TypeRegistry::get();
    eng::registerPhysicsTypes(types);
    eng::registerAnimTypes(types);
    eng::registerRenderTypes(types);
    eng::registerAudioTypes(types);
    kc::registerInputTypes(types);
    kc::audio::registerAudioLibraryTypes(types);
    kc::registerGameTypes(types);
    test::registerFireCounter(types);
    test::registerAskEveryFrame(types);
    test::registerCursorTestDraggable(types);
    test::registerFlowFaultTypes(types);
    // The result becomes the exit code: 0 when the tests pass, 1 when one fails.
    return RUN_ALL_TESTS();
}
