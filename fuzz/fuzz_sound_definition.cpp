// Sound definitions: the input as sounds/definitions/fuzz.json. Its clips are looked up in
// the fuzz folder and the source content/, where none is built: silent stand-ins.
#include "audio/sound_definition.h"
#include "engine/core/error.h"
#include "fuzz/fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeContent("sounds/definitions/fuzz.json", data, size);
    eng::AssetStore store = fuzz::freshStore();
    try {
        store.load<kc::audio::SoundDefinition>("sounds/definitions/fuzz.json");
    } catch (const eng::DataError&) {
    }
    return 0;
}
