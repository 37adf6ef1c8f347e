// 2D joints between the Rigidbody2D on the joint's own object and a connected body (or a
// fixed point of the world when none is set). A joint exists while it is enabled, its object
// active and both bodies simulated; it is made again when a body comes back. Disabling or
// destroying the component removes it at once.
//
// Anchors: `anchor` is in the joint object's local space; `connectedAnchor` is in the
// connected body's object's local space, or a world point without a connected body. With
// autoConfigureConnectedAnchor (the default) the connected anchor is set, when the joint is
// made, to where `anchor` lies then, so the bodies stay as they were placed (hinges; springs
// default to the connected body's origin).
#pragma once

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

class b2Body;
class b2Joint;
class b2World;

namespace eng {

class PhysicsWorld;

class Joint2D : public Component {
public:
    ~Joint2D() override;

    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(Rigidbody2D* body);
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 localPoint);
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 point);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void setAutoConfigureConnectedAnchor(bool on);
    /// Whether the two joined bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);

    /// The world position of `anchor` now.
    Vec2 worldAnchor() const;
    /// The Rigidbody2D on this object (the joint's own side).
    Rigidbody2D* attachedRigidbody() const;
    bool isCreated() const { return joint_ != nullptr; }
    b2Joint* box2dJoint() const { return joint_; }

    void onEnable() override;
    void onDisable() override;

protected:
    Joint2D() = default;
    template <class T>
    static void describeCommon(Fields<T>& f) {
        f.field("connectedBody", &Joint2D::connectedBody_)
            .field("anchor", &Joint2D::anchor_)
            .field("connectedAnchor", &Joint2D::connectedAnchor_)
            .field("autoConfigureConnectedAnchor", &Joint2D::autoConfigureConnectedAnchor_)
            .field("enableCollision", &Joint2D::enableCollision_);
    }

    /// Everything a joint needs to be made, worked out from the transforms.
    struct Frame {
        b2Body* a;                        // the connected body (or the world's ground)
        b2Body* b;                        // this joint's body
        Vec2 localAnchorA, localAnchorB;  // in each body's frame (no scale)
        Vec2 worldAnchorA, worldAnchorB;
        float angleA, angleB;  // radians
    };
    virtual b2Joint* create(b2World& world, const Frame& frame) = 0;
    /// Settings changed: the joint is remade (kept values such as the reference are kept).
    void remake();
    bool accept(const char* operation, bool ok);

private:
    friend class PhysicsWorld;
    friend class JointGoodbye;

    Ref<Rigidbody2D> connectedBody_;
    Vec2 anchor_;
    Vec2 connectedAnchor_;
    bool autoConfigureConnectedAnchor_ = true;
    bool enableCollision_ = false;

    PhysicsWorld* world_ = nullptr;
    b2Joint* joint_ = nullptr;
    int index_ = -1;
    bool pending_ = false;
    bool warned_ = false;
    bool warnedNoBody_ = false;
};

/// A pin about which the bodies turn freely (within limits if asked).
class HingeJoint2D : public Joint2D {
    KC_COMPONENT(HingeJoint2D)
public:
    static void describe(Fields<HingeJoint2D>& f);

    /// Limits apply to the turn since the joint was made (jointAngle − referenceAngle).
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);
    float lowerAngle() const { return lowerAngle_; }
    float upperAngle() const { return upperAngle_; }
    void setLimits(float lowerDegrees, float upperDegrees);
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool on);
    float motorSpeed() const { return motorSpeed_; }  ///< degrees per second
    void setMotorSpeed(float degreesPerSecond);
    float maxMotorTorque() const { return maxMotorTorque_; }
    void setMaxMotorTorque(float torque);

    /// This body's turn relative to the connected body (or the world), in degrees.
    float jointAngle() const;
    /// jointAngle when the joint was made; 0 before.
    float referenceAngle() const { return referenceAngle_; }
    /// Degrees per second.
    float jointSpeed() const;

protected:
    b2Joint* create(b2World& world, const Frame& frame) override;

private:
    bool useLimits_ = false;
    float lowerAngle_ = 0, upperAngle_ = 359;
    bool useMotor_ = false;
    float motorSpeed_ = 0;
    float maxMotorTorque_ = 10000;
    float referenceAngle_ = 0;
};

/// A spring between the anchors: pulls them towards `distance` apart.
class SpringJoint2D : public Joint2D {
    KC_COMPONENT(SpringJoint2D)
public:
    /// A spring pulls towards the connected body's origin (connectedAnchor (0, 0)) unless told
    /// otherwise, so its connected anchor is not configured automatically by default.
    SpringJoint2D() { setAutoConfigureConnectedAnchor(false); }
    static void describe(Fields<SpringJoint2D>& f);

    /// Rest length in scene units. With autoConfigureDistance (the default) it is set to
    /// the anchors' distance when the joint is made.
    float distance() const { return distance_; }
    void setDistance(float d);
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void setAutoConfigureDistance(bool on);
    /// Oscillations per second of the spring; 0 makes the distance rigid.
    float frequency() const { return frequency_; }
    void setFrequency(float hertz);
    /// 0 undamped, 1 critically damped.
    float dampingRatio() const { return dampingRatio_; }
    void setDampingRatio(float ratio);

protected:
    b2Joint* create(b2World& world, const Frame& frame) override;

private:
    float distance_ = 1;
    bool autoConfigureDistance_ = true;
    float frequency_ = 1;
    float dampingRatio_ = 0;
    bool keepDistance_ = false;
};

}  // namespace eng
