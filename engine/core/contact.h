// A physics contact as delivered to components after the physics step.
#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

class GameObject;
class Component;

enum class ContactPhase { Begin, Stay, End };

struct Contact {
    ContactPhase phase = ContactPhase::Begin;
    Ref<GameObject> otherObject;   // the object of the other collider (or its body's)
    Ref<Component> collider;       // this side's collider component
    Ref<Component> otherCollider;  // the other side's collider component
    Vec2 relativeVelocity;         // other minus this, scene units per second
    Vec2 point;                    // a world contact point (first manifold point)
    Vec2 normal;                   // from this side towards the other
};

}  // namespace eng
