// Rigidbody2D: puts its object under 2D physics. Colliders on the object and below it (down
// to the next Rigidbody2D) give the body its shape. The body lives while the component is
// enabled and its object active; the PhysicsWorld makes it at the next step or query.
//
// Units: positions in scene units, velocities in units per second, angles in degrees and
// angular velocities in degrees per second; mass in kilograms (the body's total, whatever
// its colliders' areas, unless useAutoMass); forces in kg·units/s², torques in kg·units²/s²
// (they act in radians: angular acceleration = torque / inertia rad/s²).
//
// Non-finite values (NaN, infinity) given to any setter or force are ignored and logged once
// per body; the body keeps what it had.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

class b2Body;

namespace eng {

class Collider2D;
class PhysicsWorld;

class Rigidbody2D : public Component {
    KC_COMPONENT(Rigidbody2D)
public:
    ~Rigidbody2D() override;
    static void describe(Fields<Rigidbody2D>& f);

    RigidbodyType2D bodyType() const { return bodyType_; }
    /// Changes the kind at run time; velocity is kept (a static body stops).
    void setBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    /// true: Kinematic; false: Dynamic.
    void setIsKinematic(bool kinematic);

    float mass() const { return mass_; }
    void setMass(float kg);
    /// Mass from the colliders' densities and areas instead of `mass`.
    bool useAutoMass() const { return useAutoMass_; }
    void setUseAutoMass(bool on);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    /// Linear damping per second: each step the velocity is divided by (1 + dt × drag).
    float drag() const { return drag_; }
    void setDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);
    CollisionDetection2D collisionDetection() const { return collisionDetection_; }
    void setCollisionDetection(CollisionDetection2D mode);

    Vec2 velocity() const;
    void setVelocity(Vec2 unitsPerSecond);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    /// The body's position and turn (what physics last computed or was told).
    Vec2 position() const;
    float rotation() const;
    Vec2 worldCenterOfMass() const;
    /// Rotational inertia about the centre of mass.
    float inertia() const;

    /// A force (or, with Impulse, a change of momentum) at the centre of mass. Forces last
    /// for the next physics step only.
    void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool isAwake() const;
    void wakeUp();
    /// Whether the body exists in the physics world now.
    bool isSimulated() const { return body_ != nullptr; }
    /// The colliders that give this body its shape.
    const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }
    b2Body* box2dBody() const { return body_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    friend class Joint2D;

    /// False (and logs once) when `ok` is false.
    bool accept(const char* operation, bool ok);
    /// Makes the body now if it is waiting to be made.
    b2Body* ensureBody() const;

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1;
    bool useAutoMass_ = false;
    float gravityScale_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    CollisionDetection2D collisionDetection_ = CollisionDetection2D::Discrete;
    Vec2 velocity_;              // kept while there is no body
    float angularVelocity_ = 0;  // degrees per second, likewise

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    int index_ = -1;
    bool pending_ = false;
    bool warned_ = false;
    uint64_t syncedVersion_ = 0;  // the transform version physics last wrote or read
    float writtenX_ = 0, writtenY_ = 0, writtenAngle_ = 0;
    std::vector<Collider2D*> colliders_;
};

}  // namespace eng
