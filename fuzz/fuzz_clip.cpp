// Animation clips: the input as anim/fuzz.json.
#include "engine/anim/animation_clip.h"
#include "engine/core/error.h"
#include "fuzz/fuzz_content.h"

// Runs each input through the animation clip loader with a fresh store; a DataError is an accepted
// refusal, any other exception ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeContent("anim/fuzz.json", data, size);
    eng::AssetStore store = fuzz::freshStore();
    try {
        store.load<eng::AnimationClip>("anim/fuzz.json");
    } catch (const eng::DataError&) {
    }
    return 0;
}
