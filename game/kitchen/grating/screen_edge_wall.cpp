/*
 * Recomputes a wall's position from the main camera's viewport, on enabling and again on each
 * update, so the wall follows a camera that moves or changes shape.
 */
#include "game/kitchen/grating/screen_edge_wall.h"

#include "engine/render/camera.h"

namespace kc {

void ScreenEdgeWall::place() {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    eng::Vec3 p = transform().position();
    // Viewport coordinates run from 0 to 1. With the left edge at world x = -8 and outside = 0.5,
    // the wall goes to -8.5.
    switch (side) {
        case Side::Left:
            p.x = cam->viewportToWorldPoint({0, 0.5f, 0}).x - outside;
            break;
        case Side::Right:
            p.x = cam->viewportToWorldPoint({1, 0.5f, 0}).x + outside;
            break;
        case Side::Bottom:
            p.y = cam->viewportToWorldPoint({0.5f, 0, 0}).y - outside;
            break;
        case Side::Top:
            p.y = cam->viewportToWorldPoint({0.5f, 1, 0}).y + outside;
            break;
    }
    // Unchanged positions keep the physics body where it is.
    if (p.x != transform().position().x || p.y != transform().position().y)
        transform().setPosition(p);
}

}  // namespace kc
