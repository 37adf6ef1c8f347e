#include "game/ui/cursor_manager.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "game/ui/cursor_markers.h"
#include "input/touch_input_manager.h"

namespace kc {

// Late in the frame, one slot before the default: by then every handle has settled what it
// is over and holds this frame.

eng::Ref<CursorManager> CursorManager::instance;

void CursorManager::describe(eng::Fields<CursorManager>& f) {
    KC_FIELDS(f, normalCursor, pointerCursor, pointerPressedCursor, grabCursor, grabbedCursor,
              leftCursor, rightCursor, defaultOverrideObjects);
}

void CursorManager::awake() {
    if (instance && instance.get() != this)
        eng::logWarning(describeSelf() + ": another CursorManager is live (" +
                        instance->describeSelf() + "); this one takes over");
    instance = this;
}

void CursorManager::onDestroy() {
    if (instance.get() == this) instance = nullptr;
}

const CursorDef& CursorManager::Choose(eng::GameObject* grabbed, eng::GameObject* over,
                                       bool held) const {
    // Holding something wins over what the pointer is over, so a drag that slides off its
    // object keeps the grab picture.
    if (grabbed) return held ? grabbedCursor : grabCursor;
    if (!over) return normalCursor;
    // The marker counts whether enabled or not: a disabled grab marker still means "draggable".
    if (over->getComponent<CursorGrab>()) return held ? grabbedCursor : grabCursor;
    if (over->getComponent<CursorPoint>()) return held ? pointerPressedCursor : pointerCursor;
    auto* ui = over->getComponent<UICursorOverride>();
    if (!ui) return held ? pointerPressedCursor : pointerCursor;
    switch (ui->type) {
        case CursorType::Normal:
            return normalCursor;
        case CursorType::Pointer:
            return held ? pointerPressedCursor : pointerCursor;
        case CursorType::Grab:
            return held ? grabbedCursor : grabCursor;
        case CursorType::Left:
            return leftCursor;
        case CursorType::Right:
            return rightCursor;
    }
    throw std::out_of_range("CursorManager.Choose: " + ui->describeSelf() + " has type " +
                            std::to_string(int(ui->type)) + ", outside CursorType (0 to 4)");
}

void CursorManager::lateUpdate() {
    eng::Engine& e = eng::engine();
    current_ = nullptr;
    const CursorDef& def = Choose(TouchInputManager::grabbedObj(),
                                  TouchInputManager::currentPointerObj(), e.input.mouseButton(0));
    current_ = &def;
    // Set every frame, changed or not: the backend skips repeats cheaply.
    e.input.setCursor(pictureOf(def));
}

eng::CursorPicture CursorManager::pictureOf(const CursorDef& def) {
    auto* render = eng::engine().system<eng::RenderSystem>();
    uint64_t generation = render ? render->contentGeneration() : 0;
    if (generation != cacheGeneration_) {
        cache_.clear();
        cacheGeneration_ = generation;
    }
    for (auto& c : cache_)
        if (c.def == &def && c.texture == def.texture) return c.picture;
    eng::CursorPicture picture;
    if (render && !def.texture.empty()) picture = render->cursorPicture(def.texture);
    if (def.offset.x >= 0 && def.offset.y >= 0) picture.hotSpot = def.offset;
    for (auto& c : cache_)
        if (c.def == &def) {
            c.texture = def.texture;
            c.picture = picture;
            return picture;
        }
    cache_.push_back({&def, def.texture, picture});
    return picture;
}

}  // namespace kc
