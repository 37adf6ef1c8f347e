// Animator controllers: the input as anim/fuzz.controller.json; its clips are the real ones.
#include "engine/anim/animator_controller.h"
#include "engine/core/error.h"
#include "fuzz/fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeContent("anim/fuzz.controller.json", data, size);
    eng::AssetStore store = fuzz::freshStore();
    try {
        store.load<eng::AnimatorController>("anim/fuzz.controller.json");
    } catch (const eng::DataError&) {
    }
    return 0;
}
