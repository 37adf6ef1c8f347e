#include "input/simple_game_object_pool.h"

namespace kc {

void SimpleGameObjectPool::CreateInstanceInPool() {
    eng::GameObject* copy =
        eng::engine().instantiate(*templateObject, containerTransform.get(), false);
    copy->setName(instanceName + " " + std::to_string(pool_.size()));
    copy->setActive(false);
    pool_.push_back(copy);
}

void SimpleGameObjectPool::CreateInstancesInPool(int count) {
    for (int i = 0; i < count; ++i) CreateInstanceInPool();
}

eng::GameObject* SimpleGameObjectPool::CreateDisabled(eng::GameObject* parent) {
    // An idle copy destroyed behind the pool's back (with its container's scene) reads as
    // none: it is dropped, never handed out.
    while (!pool_.empty() && !pool_.back()) pool_.pop_back();
    if (pool_.empty()) CreateInstanceInPool();
    eng::GameObject* obj = pool_.back().get();
    pool_.pop_back();
    activeFromPool_.push_back(obj);
    obj->setParent(parent, true);
    return obj;
}

void SimpleGameObjectPool::Destroy(eng::GameObject* obj) {
    if (!obj) return;  // would match the entry of a copy that is gone
    for (size_t i = 0; i < activeFromPool_.size(); ++i) {
        if (activeFromPool_[i].get() != obj) continue;
        obj->setActive(false);
        obj->setParent(containerTransform.get(), true);
        activeFromPool_[i] = activeFromPool_.back();
        activeFromPool_.pop_back();
        pool_.push_back(obj);
        return;
    }
}

void SimpleGameObjectPool::DestroyAllActive() {
    while (!activeFromPool_.empty()) {
        eng::GameObject* obj = activeFromPool_.back().get();
        if (!obj) {
            activeFromPool_.pop_back();  // destroyed with its scene: nothing to take back
            continue;
        }
        Destroy(obj);
    }
}

}  // namespace kc
