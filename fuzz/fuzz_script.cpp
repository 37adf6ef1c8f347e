// Headless scripts: the input as scripts/fuzz.json, read as --script reads it.
#include "engine/core/error.h"
#include "engine/headless/script.h"
#include "fuzz/fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto file = fuzz::writeContent("scripts/fuzz.json", data, size);
    try {
        for (const auto& step : eng::loadScript(file.string())) (void)step.describe();
    } catch (const eng::ScriptError&) {
    } catch (const eng::DataError&) {
    }
    return 0;
}
