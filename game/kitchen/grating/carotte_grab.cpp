/*
 * Moves the carrot by its transform while a pointer holds it and hands it back to physics on
 * release. `isGrabbed` is what GrateCarrot and CarotteDemoPath read to know that the player has
 * it.
 */
#include "game/kitchen/grating/carotte_grab.h"

#include "engine/physics/rigidbody2d.h"

namespace kc {

void CarotteGrab::OnStartGrab(InputHandle& handle) {
    const eng::Vec3 p = transform().position();
    const eng::Vec3 h = handle.position();
    // Keeps the carrot from jumping to the pointer: carrot at x = 3, pointer at 2.5 gives 0.5, so
    // a pointer at 4 puts the carrot at 4.5.
    offset = {p.x - h.x, p.y - h.y};
    isGrabbed = true;
    if (auto* body = gameObject().getComponent<eng::Rigidbody2D>()) {
        body->setIsKinematic(true);
        body->setVelocity({0, 0});
        body->setAngularVelocity(0);
    }
}

void CarotteGrab::OnUpdateGrab(InputHandle& handle) {
    const eng::Vec3 h = handle.position();
    // The carrot keeps its own depth; only x and y follow the pointer.
    const float z = transform().position().z;
    transform().setPosition({h.x + offset.x, h.y + offset.y, z});
}

void CarotteGrab::OnEndGrab(InputHandle& handle) {
    if (auto* body = gameObject().getComponent<eng::Rigidbody2D>()) {
        const eng::Vec3 v = handle.velocity();
        body->setVelocity({v.x, v.y});
        body->setIsKinematic(false);
    }
    isGrabbed = false;
}

}  // namespace kc
