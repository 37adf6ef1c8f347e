/*
 * Keeps an object's motion settings in fields and mirrors them into a Box2D body that the
 * PhysicsWorld makes late and may take away. Setters store the new value first and then fetch the
 * body through ensureBody, which makes a waiting one, so a body born in that call can already read
 * it. Velocities live in the fields only while there is no body; with one, Box2D holds them.
 * Angles are degrees here and radians in Box2D.
 */
#include "engine/physics/rigidbody2d.h"

#include "engine/core/log.h"
#include "engine/physics/box2d_bridge.h"
#include "engine/physics/physics_world.h"

namespace eng {

namespace {
b2BodyType bodyTypeOf(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}
}  // namespace

void Rigidbody2D::describe(Fields<Rigidbody2D>& f) {
    f.field("bodyType", &Rigidbody2D::bodyType_)
        .field("mass", &Rigidbody2D::mass_)
        .field("useAutoMass", &Rigidbody2D::useAutoMass_)
        .field("gravityScale", &Rigidbody2D::gravityScale_)
        .field("drag", &Rigidbody2D::drag_)
        .field("angularDrag", &Rigidbody2D::angularDrag_)
        .field("freezeRotation", &Rigidbody2D::freezeRotation_)
        .field("collisionDetection", &Rigidbody2D::collisionDetection_);
}

// The world's lists hold plain pointers, so a component destroyed while still registered has to be
// taken out first.
Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->removeBody(*this);
}

// All operations share warned_, so a bad force after a bad mass is refused without a second log
// line.
bool Rigidbody2D::accept(const char* operation, bool ok) {
    return acceptFinite(*this, warned_, operation, ok);
}

b2Body* Rigidbody2D::ensureBody() const {
    // The flush makes everything that waits, not just this body, and can set body_ even though
    // this method is const. The result can still be null, for example while the component is
    // disabled, so callers test it.
    if (!body_ && pending_ && world_) world_->flush();
    return body_;
}

void Rigidbody2D::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::find()) w->addBody(*this);
}

void Rigidbody2D::onDisable() {
    if (world_) world_->removeBody(*this);
}

// --- settings ------------------------------------------------------------------------------

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    b2Body* b = ensureBody();
    if (!b) return;
    // Box2D drops the body's contacts when its type changes; they come back at the next
    // step, so nothing is reported for them.
    world_->rebuilding([&] { b->SetType(bodyTypeOf(type)); });
    // SetType recomputes the mass from the fixtures' densities, so the configured mass has to be
    // put back afterwards.
    world_->applyMass(*this);
    // Box2D zeroes a static body's velocities; the stored ones follow, so that no old motion is
    // left in them.
    if (type == RigidbodyType2D::Static) {
        velocity_ = {};
        angularVelocity_ = 0;
    }
}

void Rigidbody2D::setIsKinematic(bool kinematic) {
    setBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::setMass(float kg) {
    // The check runs before the comparison, and zero or a negative mass is refused like NaN.
    if (!accept("setMass", isFinite(kg) && kg > 0) || kg == mass_) return;
    mass_ = kg;
    if (ensureBody()) world_->applyMass(*this);
}

void Rigidbody2D::setUseAutoMass(bool on) {
    if (on == useAutoMass_) return;
    useAutoMass_ = on;
    if (ensureBody()) world_->applyMass(*this);
}

void Rigidbody2D::setGravityScale(float scale) {
    if (!accept("setGravityScale", isFinite(scale)) || scale == gravityScale_) return;
    gravityScale_ = scale;
    if (b2Body* b = ensureBody()) {
        b->SetGravityScale(scale);
        // A sleeping body is not integrated, so without waking it would hang still under its new
        // gravity.
        b->SetAwake(true);
    }
}

void Rigidbody2D::setDrag(float perSecond) {
    if (!accept("setDrag", isFinite(perSecond)) || perSecond == drag_) return;
    drag_ = perSecond;
    if (b2Body* b = ensureBody()) b->SetLinearDamping(perSecond);
}

void Rigidbody2D::setAngularDrag(float perSecond) {
    if (!accept("setAngularDrag", isFinite(perSecond)) || perSecond == angularDrag_) return;
    angularDrag_ = perSecond;
    if (b2Body* b = ensureBody()) b->SetAngularDamping(perSecond);
}

void Rigidbody2D::setFreezeRotation(bool on) {
    if (on == freezeRotation_) return;
    freezeRotation_ = on;
    if (b2Body* b = ensureBody()) {
        b->SetFixedRotation(on);
        // SetFixedRotation also resets the mass data from the fixtures, so the configured mass is
        // applied again.
        world_->applyMass(*this);
    }
}

void Rigidbody2D::setCollisionDetection(CollisionDetection2D mode) {
    collisionDetection_ = mode;
    // A bullet body is swept against other dynamic bodies too; without the flag Box2D sweeps a
    // dynamic body only against static and kinematic ones.
    if (b2Body* b = ensureBody()) b->SetBullet(mode == CollisionDetection2D::Continuous);
}

// --- motion --------------------------------------------------------------------------------

Vec2 Rigidbody2D::velocity() const {
    b2Body* b = ensureBody();
    return b ? fromB2(b->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (!accept("setVelocity", isFinite(v))) return;
    if (b2Body* b = ensureBody()) {
        if (b->GetType() == b2_staticBody) return;
        b->SetLinearVelocity(toB2(v));
        // A zero velocity leaves a sleeping body asleep.
        if (v.x != 0 || v.y != 0) b->SetAwake(true);
    } else {
        velocity_ = v;
    }
}

float Rigidbody2D::angularVelocity() const {
    b2Body* b = ensureBody();
    return b ? b->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (!accept("setAngularVelocity", isFinite(degreesPerSecond))) return;
    if (b2Body* b = ensureBody()) {
        if (b->GetType() == b2_staticBody) return;
        b->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
        if (degreesPerSecond != 0) b->SetAwake(true);
    } else {
        angularVelocity_ = degreesPerSecond;
    }
}

Vec2 Rigidbody2D::position() const {
    if (b2Body* b = ensureBody()) return fromB2(b->GetPosition());
    Vec2 p;
    float a;
    bodyPose(gameObject(), p, a);
    return p;
}

float Rigidbody2D::rotation() const {
    if (b2Body* b = ensureBody()) return b->GetAngle() * kRad2Deg;
    Vec2 p;
    float a;
    bodyPose(gameObject(), p, a);
    return a * kRad2Deg;
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    b2Body* b = ensureBody();
    return b ? fromB2(b->GetWorldCenter()) : position();
}

// Moves Box2D's value to the centre of mass by the parallel axis theorem: with 20 about the
// origin, mass 2 and centre (3, 0), the result is 20 - 2 × 9 = 2.
float Rigidbody2D::inertia() const {
    b2Body* b = ensureBody();
    if (!b) return 0;
    // Box2D reports inertia about the body's origin.
    return b->GetInertia() - b->GetMass() * b2Dot(b->GetLocalCenter(), b->GetLocalCenter());
}

void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
    if (!accept("addForce", isFinite(force))) return;
    b2Body* b = ensureBody();
    // Without a body the force is dropped, not kept for later. The true passed below wakes a
    // sleeping body, and Box2D ignores forces on bodies that are not dynamic.
    if (!b) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulseToCenter(toB2(force), true);
    else
        b->ApplyForceToCenter(toB2(force), true);
}

void Rigidbody2D::addForceAtPosition(Vec2 force, Vec2 point, ForceMode2D mode) {
    if (!accept("addForceAtPosition", isFinite(force) && isFinite(point))) return;
    b2Body* b = ensureBody();
    if (!b) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulse(toB2(force), toB2(point), true);
    else
        b->ApplyForce(toB2(force), toB2(point), true);
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
    if (!accept("addTorque", isFinite(torque))) return;
    b2Body* b = ensureBody();
    if (!b) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyAngularImpulse(torque, true);
    else
        b->ApplyTorque(torque, true);
}

bool Rigidbody2D::isAwake() const {
    b2Body* b = ensureBody();
    return b && b->IsAwake();
}

void Rigidbody2D::wakeUp() {
    if (b2Body* b = ensureBody()) b->SetAwake(true);
}

}  // namespace eng
