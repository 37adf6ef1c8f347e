// The runtime the game's tests run on: the game's own module (its types and its audio
// library, set up as the game does) plus the stand-in components of these tests, preferences
// in memory and, unless a test needs the interface laid out, no art.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "game/game_module.h"

namespace test {

class GameTestModule : public kc::GameModule {
public:
    void registerTypes(eng::TypeRegistry& registry) override;
};

/// Options of a runtime over `contentRoots` with `scenes` as its build list (the first is
/// the main scene); change them before making the runtime.
eng::RuntimeOptions gameTestOptions(std::vector<std::string> contentRoots,
                                    std::vector<std::string> scenes);

}  // namespace test
