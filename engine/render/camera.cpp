/*
 * Gives a camera component its view and finds the cameras in use. view() copies the transform and
 * fields into an OrthoCamera on each call, so a change shows at the next call and nothing is
 * cached.
 */
#include "engine/render/camera.h"
#include "engine/core/small_sort.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace eng {

void Camera::describe(Fields<Camera>& f) {
    KC_FIELDS(f, orthographicSize, rect, depth, clearFlags, backgroundColor, cullingMask,
              nearClipPlane, farClipPlane);
}

Vec2 Camera::screenSize() const {
    // Without an engine a 1 x 1 screen keeps the sizes non-zero.
    if (!Engine::exists()) return {1, 1};
    const Screen& s = engine().screen;
    return {float(s.width), float(s.height)};
}

OrthoCamera Camera::view() const {
    OrthoCamera v;
    v.position = transform().position();
    v.rotation = transform().rotation();
    v.orthographicSize = orthographicSize;
    v.viewport = rect;
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    return v;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (!Engine::exists()) return out;
    for (Component* c : engine().enabledComponents(componentTypeInfo<Camera>()))
        out.push_back(static_cast<Camera*>(c));
    // The stable sort leaves cameras of equal depth in the order the engine listed them.
    stableSortSmall(out.begin(), out.end(),
                    [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    if (!Engine::exists()) return nullptr;
    for (Component* c : engine().enabledComponents(componentTypeInfo<Camera>()))
        if (c->gameObject().compareTag("MainCamera")) return static_cast<Camera*>(c);
    return nullptr;
}

}  // namespace eng
