// Copies of one template kept ready, for objects that come and go often (pointer handles,
// playing sounds). Hands out an idle copy (the last one returned first), makes one when none
// is idle, takes copies back; never destroys a copy and never shrinks.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace kc {

class SimpleGameObjectPool {
public:
    eng::Ref<eng::GameObject> templateObject;
    /// Parent of the idle copies.
    eng::Ref<eng::GameObject> containerTransform;
    std::string instanceName = "instance";

    /// Makes one idle copy, named "<instanceName> <number of idle copies before it>".
    void CreateInstanceInPool();
    void CreateInstancesInPool(int count);
    /// Hands out a copy, still inactive, under `parent` (world placement kept).
    eng::GameObject* CreateDisabled(eng::GameObject* parent);
    /// Takes a handed-out copy back; anything else changes nothing.
    void Destroy(eng::GameObject* obj);
    void DestroyAllActive();

    const std::vector<eng::Ref<eng::GameObject>>& activeFromPool() const { return activeFromPool_; }
    const std::vector<eng::Ref<eng::GameObject>>& pool() const { return pool_; }

private:
    std::vector<eng::Ref<eng::GameObject>> activeFromPool_;
    std::vector<eng::Ref<eng::GameObject>> pool_;
};

}  // namespace kc
