// Recipe files: the input as recipes/fuzz.json, read both as a recipe (its list of steps)
// and as one step, the two kinds of file in recipes/.
#include "engine/core/error.h"
#include "fuzz/fuzz_content.h"
#include "game/flow/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeContent("recipes/fuzz.json", data, size);
    try {
        eng::AssetStore store = fuzz::freshStore();
        auto recipe = store.load<kc::RecipeSteps>("recipes/fuzz.json");
        for (const auto& step : recipe->steps)
            if (step) (void)step->sceneName();
    } catch (const eng::DataError&) {
    }
    try {
        eng::AssetStore store = fuzz::freshStore();
        (void)store.load<kc::RecipeStep>("recipes/fuzz.json")->sceneName();
    } catch (const eng::DataError&) {
    }
    return 0;
}
