// Small types shared by the 2D physics components and queries: layer masks, body kinds and
// the result of a ray or point query. World units are scene units; angles are degrees unless
// a name says radians.
#pragma once

#include <cstdint>

#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace eng {

class Component;

/// Lets `ok` through; the first value that is not a finite number is reported once per
/// component (`warned` remembers), naming the operation and the object.
bool acceptFinite(const Component& c, bool& warned, const char* operation, bool ok);

class Collider2D;
class GameObject;
class Rigidbody2D;

/// One bit per object layer (GameObject::layer(), 0..31).
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask layerBit(int layer) {
    return layer >= 0 && layer < 32 ? LayerMask(1) << layer : 0;
}

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
/// Continuous keeps fast bodies from passing through other moving bodies (costs more).
enum class CollisionDetection2D { Discrete = 0, Continuous = 1 };

/// What a ray or point query met. Pointers are valid until the next physics step or until
/// the scene changes; keep a Ref to hold on to them longer.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    /// The body the collider is attached to, or nullptr for a collider of its own.
    Rigidbody2D* rigidbody = nullptr;
    /// World point where the ray met the collider's plane (z = the collider object's z).
    Vec3 point;
    /// Distance from the ray's origin along its (normalised) direction.
    float distance = 0;

    explicit operator bool() const { return collider != nullptr; }
    /// The body's object if there is a body, else the collider's object.
    GameObject* hitObject() const;
};

}  // namespace eng

KC_ENUM(eng::RigidbodyType2D, {"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2})
KC_ENUM(eng::CollisionDetection2D, {"Discrete", 0}, {"Continuous", 1})
