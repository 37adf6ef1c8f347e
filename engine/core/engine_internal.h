// Shared by the engine's own sources (engine.cpp, engine_frame.cpp, object_lifecycle.cpp,
// sequences.cpp); game code goes through Engine, GameObject and Component instead.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/guarded.h"

namespace eng {

/// A timed sequence the engine resumes: its root coroutine and what its innermost one waits for.
struct Engine::Running {
    uint64_t id = 0;
    Ref<Component> owner;
    Sequence::Handle root;
    WaitState wait;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

}  // namespace eng
