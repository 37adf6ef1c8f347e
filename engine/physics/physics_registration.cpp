/*
 * Registers the body, collider and joint component types in one call, leaving out the base
 * classes, which are not components by themselves.
 */
#include "engine/physics/physics_registration.h"

#include "engine/physics/colliders2d.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/rigidbody2d.h"

namespace eng {

void registerPhysicsTypes(TypeRegistry& registry) {
    registerComponents<Rigidbody2D, BoxCollider2D, CircleCollider2D, CapsuleCollider2D,
                       PolygonCollider2D, EdgeCollider2D, HingeJoint2D, SpringJoint2D>(registry);
}

}  // namespace eng
