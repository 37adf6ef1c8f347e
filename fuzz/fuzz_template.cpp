// Template files: the input as templates/fuzz.json, loaded as the asset a placement reads.
#include "engine/core/error.h"
#include "engine/core/template_asset.h"
#include "fuzz/fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeContent("templates/fuzz.json", data, size);
    eng::AssetStore store = fuzz::freshStore();
    try {
        store.load<eng::TemplateAsset>("templates/fuzz.json");
    } catch (const eng::DataError&) {
    }
    return 0;
}
