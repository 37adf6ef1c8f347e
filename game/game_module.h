// What the game adds to the engine's runtime: its component and asset types (the input
// library, the audio library and the game's own), and the audio library's state, set up
// before the main scene opens (its containers go into it) and ended before the scenes go.
#pragma once

#include <memory>

#include "engine/runtime/runtime.h"

namespace kc {

class GameModule : public eng::RuntimeModule {
public:
    void registerTypes(eng::TypeRegistry& registry) override;
    void start(eng::Engine& engine) override;
    void stop(eng::Engine& engine) override;
};

}  // namespace kc
