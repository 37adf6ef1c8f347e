/*
 * Holds hinge and spring settings and turns them into Box2D joints when the physics world asks for
 * them. Enabling a joint registers it with PhysicsWorld, whose flush later works out a Frame and
 * calls the virtual create. Setters store their value; some also update the live Box2D joint,
 * while others go through remake, which drops it and queues the component for the next flush. The
 * Box2D joint can therefore be null between a change and that flush, so the stored fields are the
 * lasting state that create reads.
 */
#include "engine/physics/joints2d.h"

#include <cfloat>

#include "engine/core/log.h"
#include "engine/physics/box2d_bridge.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace eng {

// --- common ----------------------------------------------------------------------------

Joint2D::~Joint2D() {
    // removeJoint clears world_, so a joint already taken out by onDisable is not removed a second
    // time. It touches members of Joint2D alone, which matters because the derived part is already
    // destroyed here.
    if (world_) world_->removeJoint(*this);
}

bool Joint2D::accept(const char* operation, bool ok) {
    return acceptFinite(*this, warned_, operation, ok);
}

void Joint2D::onEnable() {
    // Without a world nothing is lost: the PhysicsWorld constructor adds joints that are already
    // enabled.
    if (PhysicsWorld* w = PhysicsWorld::find()) w->addJoint(*this);
}

void Joint2D::onDisable() {
    if (world_) world_->removeJoint(*this);
}

// Used for settings that Box2D fixes when a joint is made, such as its bodies and anchors. Several
// such setters in a row cost one rebuild, because markJoint queues a component once until the next
// flush.
void Joint2D::remake() {
    if (!world_) return;
    if (joint_) {
        joint_->GetUserData().pointer = 0;
        world_->box2d().DestroyJoint(joint_);
        joint_ = nullptr;
    }
    world_->markJoint(*this);
}

void Joint2D::setConnectedBody(Rigidbody2D* body) {
    if (body == connectedBody_.get()) return;
    connectedBody_ = body;
    remake();
}

void Joint2D::setAnchor(Vec2 p) {
    if (!accept("setAnchor", isFinite(p)) || p == anchor_) return;
    anchor_ = p;
    remake();
}

void Joint2D::setConnectedAnchor(Vec2 p) {
    if (!accept("setConnectedAnchor", isFinite(p))) return;
    bool same = p == connectedAnchor_ && !autoConfigureConnectedAnchor_;
    connectedAnchor_ = p;
    // Left on, the flag would make createJoint replace the given point with one worked out from
    // the anchor.
    autoConfigureConnectedAnchor_ = false;
    if (!same) remake();
}

void Joint2D::setAutoConfigureConnectedAnchor(bool on) {
    // No remake here: createJoint reads the flag the next time the joint is made, and a live joint
    // keeps its anchors.
    autoConfigureConnectedAnchor_ = on;
}

void Joint2D::setEnableCollision(bool on) {
    if (on == enableCollision_) return;
    enableCollision_ = on;
    remake();
}

Vec2 Joint2D::worldAnchor() const {
    return transform().transformPoint(Vec3(anchor_)).xy();
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
    return gameObject().getComponent<Rigidbody2D>();
}

// --- hinge -----------------------------------------------------------------------------

void HingeJoint2D::describe(Fields<HingeJoint2D>& f) {
    describeCommon(f);
    f.field("useLimits", &HingeJoint2D::useLimits_)
        .field("lowerAngle", &HingeJoint2D::lowerAngle_)
        .field("upperAngle", &HingeJoint2D::upperAngle_)
        .field("useMotor", &HingeJoint2D::useMotor_)
        .field("motorSpeed", &HingeJoint2D::motorSpeed_)
        .field("maxMotorTorque", &HingeJoint2D::maxMotorTorque_);
}

namespace {
// The downcasts hold because each class passes in only the joint that its own create returned.
b2RevoluteJoint* revolute(b2Joint* j) {
    return static_cast<b2RevoluteJoint*>(j);
}
b2DistanceJoint* distanceJoint(b2Joint* j) {
    return static_cast<b2DistanceJoint*>(j);
}
}  // namespace

b2Joint* HingeJoint2D::create(b2World& world, const Frame& fr) {
    b2RevoluteJointDef d;
    d.bodyA = fr.a;
    d.bodyB = fr.b;
    d.localAnchorA = toB2(fr.localAnchorA);
    d.localAnchorB = toB2(fr.localAnchorB);
    // Box2D measures its joint angle from this difference, so limits count from the pose at
    // creation. With the bodies at 30 and 10 degrees the reference is 20 and Box2D's angle starts
    // at 0.
    d.referenceAngle = fr.angleB - fr.angleA;
    d.enableLimit = useLimits_;
    // Box2D needs lower <= upper, while the fields keep what the caller gave: 90 and -30 stay so
    // in the getters but reach Box2D as -30 to 90.
    d.lowerAngle = std::min(lowerAngle_, upperAngle_) * kDeg2Rad;
    d.upperAngle = std::max(lowerAngle_, upperAngle_) * kDeg2Rad;
    d.enableMotor = useMotor_;
    d.motorSpeed = motorSpeed_ * kDeg2Rad;
    d.maxMotorTorque = maxMotorTorque_;
    d.collideConnected = enableCollision();
    referenceAngle_ = d.referenceAngle * kRad2Deg;
    return world.CreateJoint(&d);
}

void HingeJoint2D::setUseLimits(bool on) {
    useLimits_ = on;
    if (b2Joint* j = box2dJoint()) revolute(j)->EnableLimit(on);
}

void HingeJoint2D::setLimits(float lower, float upper) {
    if (!accept("setLimits", isFinite(lower) && isFinite(upper))) return;
    lowerAngle_ = lower;
    upperAngle_ = upper;
    if (b2Joint* j = box2dJoint())
        revolute(j)->SetLimits(std::min(lower, upper) * kDeg2Rad,
                               std::max(lower, upper) * kDeg2Rad);
}

void HingeJoint2D::setUseMotor(bool on) {
    useMotor_ = on;
    if (b2Joint* j = box2dJoint()) revolute(j)->EnableMotor(on);
}

void HingeJoint2D::setMotorSpeed(float degreesPerSecond) {
    if (!accept("setMotorSpeed", isFinite(degreesPerSecond))) return;
    motorSpeed_ = degreesPerSecond;
    if (b2Joint* j = box2dJoint()) revolute(j)->SetMotorSpeed(degreesPerSecond * kDeg2Rad);
}

void HingeJoint2D::setMaxMotorTorque(float torque) {
    if (!accept("setMaxMotorTorque", isFinite(torque))) return;
    maxMotorTorque_ = torque;
    if (b2Joint* j = box2dJoint()) revolute(j)->SetMaxMotorTorque(torque);
}

float HingeJoint2D::jointAngle() const {
    // Box2D's angle excludes the reference, so it is added back: 5 degrees turned since creation
    // with a reference of 20 gives 25.
    if (b2Joint* j = box2dJoint()) return revolute(j)->GetJointAngle() * kRad2Deg + referenceAngle_;
    // Not simulated: from the transforms, as the joint would see them.
    float self = transform().turnDegrees();
    Rigidbody2D* other = connectedBody();
    return self - (other ? other->transform().turnDegrees() : 0.0f);
}

float HingeJoint2D::jointSpeed() const {
    b2Joint* j = box2dJoint();
    return j ? revolute(j)->GetJointSpeed() * kRad2Deg : 0.0f;
}

// --- spring ----------------------------------------------------------------------------

void SpringJoint2D::describe(Fields<SpringJoint2D>& f) {
    describeCommon(f);
    f.field("distance", &SpringJoint2D::distance_)
        .field("autoConfigureDistance", &SpringJoint2D::autoConfigureDistance_)
        .field("frequency", &SpringJoint2D::frequency_)
        .field("dampingRatio", &SpringJoint2D::dampingRatio_);
}

b2Joint* SpringJoint2D::create(b2World& world, const Frame& fr) {
    b2DistanceJointDef d;
    d.bodyA = fr.a;
    d.bodyB = fr.b;
    d.localAnchorA = toB2(fr.localAnchorA);
    d.localAnchorB = toB2(fr.localAnchorB);
    d.collideConnected = enableCollision();
    // Measured afresh at each making, except when setFrequency asked to keep the current rest
    // length. That request is used up by one creation.
    if (autoConfigureDistance_ && !keepDistance_)
        distance_ = (fr.worldAnchorB - fr.worldAnchorA).length();
    keepDistance_ = false;
    // A zero distance is raised to Box2D's slop for the joint alone; distance_ keeps its value.
    d.length = std::max(distance_, b2_linearSlop);
    if (frequency_ > 0) {
        // With the limits wide open only the spring force acts on the length.
        d.minLength = 0;
        d.maxLength = FLT_MAX;
        // Stiffness depends on the bodies' masses, which is why flush applies masses before it
        // makes joints. A mass of 1 against the ground at 1 Hz gives (2π)² ≈ 39.5.
        b2LinearStiffness(d.stiffness, d.damping, frequency_, dampingRatio_, fr.a, fr.b);
    } else {
        // No spring: the distance is held rigidly.
        d.minLength = d.maxLength = d.length;
    }
    return world.CreateJoint(&d);
}

void SpringJoint2D::setDistance(float v) {
    if (!accept("setDistance", isFinite(v))) return;
    bool same = v == distance_ && !autoConfigureDistance_;
    distance_ = v;
    autoConfigureDistance_ = false;
    if (!same) remake();
}

void SpringJoint2D::setAutoConfigureDistance(bool on) {
    autoConfigureDistance_ = on;
}

void SpringJoint2D::setFrequency(float hertz) {
    if (!accept("setFrequency", isFinite(hertz)) || hertz == frequency_) return;
    // Going between spring and rigid, such as 2 Hz to 0, changes the length limits set in create,
    // so new stiffness values alone would not do.
    bool rigidChange = (hertz > 0) != (frequency_ > 0);
    frequency_ = hertz;
    b2Joint* j = box2dJoint();
    if (!j || rigidChange) {
        keepDistance_ = j != nullptr;  // a remade spring keeps its rest length
        remake();
        return;
    }
    float k, c;
    b2LinearStiffness(k, c, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
    distanceJoint(j)->SetStiffness(k);
    distanceJoint(j)->SetDamping(c);
}

void SpringJoint2D::setDampingRatio(float ratio) {
    if (!accept("setDampingRatio", isFinite(ratio)) || ratio == dampingRatio_) return;
    dampingRatio_ = ratio;
    // A rigid joint has no use for damping; the stored ratio is read if it becomes a spring.
    // Stiffness does not depend on the ratio, so k is left unused.
    if (b2Joint* j = box2dJoint(); j && frequency_ > 0) {
        float k, c;
        b2LinearStiffness(k, c, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
        distanceJoint(j)->SetDamping(c);
    }
}

}  // namespace eng
