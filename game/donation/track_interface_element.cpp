/*
 * Moves the object's x and y to the world point under the centre of the element's screen
 * rectangle; z is kept, and nothing moves without element, camera or rectangle.
 */
#include "game/donation/track_interface_element.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace kc {

void TrackInterfaceElement::lateUpdate() {
    eng::GameObject* e = element.get();
    eng::Camera* cam = eng::Camera::main();
    if (!e || !cam) return;
    std::optional<eng::Rect> r = eng::engine().screenRectOf(*e);
    if (!r) return;
    eng::Vec3 world = cam->screenToWorldPoint({r->x + r->w / 2, r->y + r->h / 2, 0});
    eng::Vec3 at = gameObject().transform().position();
    gameObject().transform().setPosition({world.x, world.y, at.z});
}

}  // namespace kc
