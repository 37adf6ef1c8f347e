#include "game/ui/cursor_markers.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "input/touch_input_manager.h"

namespace kc {

void CursorMarker::Enter() {
    auto* objects = list();
    if (!objects) return;
    eng::GameObject* self = &gameObject();
    for (auto& o : *objects)
        if (o.get() == self) return;
    objects->emplace_back(self);
}

void CursorMarker::Exit() {
    auto* objects = list();
    if (!objects) return;
    eng::GameObject* self = &gameObject();
    std::erase_if(*objects, [self](const eng::Ref<eng::GameObject>& o) { return o.get() == self; });
}

void CursorMarker::onEnable() {
    // Enabled under a pointer that is already there: no over event will come for it.
    if (TouchInputManager::currentPointerObj() == &gameObject()) Enter();
}

std::vector<eng::Ref<eng::GameObject>>* CursorGrab::list() const {
    return CursorManager::instance ? &CursorManager::instance->grabbedObjects : nullptr;
}

std::vector<eng::Ref<eng::GameObject>>* CursorPoint::list() const {
    return CursorManager::instance ? &CursorManager::instance->pointerObjects : nullptr;
}

void ShowCursorOnlyIfObjectIsActive::apply() {
    eng::GameObject* t = target.get();
    if (!t && !warned_) {
        // Hiding the cursor for good over a missing reference would leave a mouse player blind.
        warned_ = true;
        eng::logWarning(describeSelf() + ": no target set; the cursor stays shown");
    }
    eng::engine().input.setCursorVisible(!t || t->activeSelf());
}

void ShowCursorOnlyIfObjectIsActive::onDisable() {
    eng::engine().input.setCursorVisible(true);
}

}  // namespace kc
