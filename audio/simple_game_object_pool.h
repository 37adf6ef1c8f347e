// The audio library's object pool: the pointer-input library's pool, unchanged (idle copies
// handed out last-in first-out, new ones made on demand, none ever destroyed), plus a hand-out
// under the pool's own container, which is where every sound instance lives while it plays.
#pragma once

#include "input/simple_game_object_pool.h"

namespace kc::audio {

class SimpleGameObjectPool : public kc::SimpleGameObjectPool {
public:
    using kc::SimpleGameObjectPool::CreateDisabled;
    /// Hands out a copy, still inactive, under containerTransform.
    eng::GameObject* CreateDisabled() { return CreateDisabled(containerTransform.get()); }
};

}  // namespace kc::audio
