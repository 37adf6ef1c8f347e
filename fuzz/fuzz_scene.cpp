// Scene files: the input as scenes/fuzz.json, built as a scene is before it opens.
#include "engine/core/error.h"
#include "engine/core/scene_loader.h"
#include "fuzz/fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeContent("scenes/fuzz.json", data, size);
    eng::AssetStore store = fuzz::freshStore();
    try {
        eng::SceneLoader(store, "scenes/fuzz.json").loadSceneFile();
    } catch (const eng::DataError&) {
    }
    return 0;
}
