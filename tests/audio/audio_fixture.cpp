/*
 * Registers the input library's types, then the audio library's, then the tests' own
 * RingEverySecond, whose registration is defined beside its class in the audio system test.
 */
#include "tests/audio/audio_fixture.h"

#include "audio/audio_library_registration.h"
#include "input/input_registration.h"

namespace test {

void registerRingEverySecond(eng::TypeRegistry& registry);

void AudioLibModule::registerTypes(eng::TypeRegistry& registry) {
    kc::registerInputTypes(registry);
    kc::audio::registerAudioLibraryTypes(registry);
    registerRingEverySecond(registry);
}

}  // namespace test
