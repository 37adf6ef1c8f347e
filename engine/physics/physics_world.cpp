/*
 * Keeps a Box2D world and the scene's physics components in agreement, in both directions. Adding
 * a component only queues it and sets dirty_; flush then makes bodies, colliders, masses and
 * joints in that order, and syncTransforms carries moved objects into Box2D. step does both,
 * advances the simulation, writes the poses back and delivers the contacts recorded on the way.
 * Poses and transform versions remembered on the components tell the world's own writes from
 * outside moves, so code that moves either side must update them.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/box2d_bridge.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/rigidbody2d.h"

namespace eng {

// Null for an empty result, so callers can test the object instead of the hit.
GameObject* RaycastHit2D::hitObject() const {
    if (rigidbody) return &rigidbody->gameObject();
    return collider ? &collider->gameObject() : nullptr;
}

/// Box2D removes a body's joints with the body; the components wait to be remade.
class JointGoodbye final : public b2DestructionListener {
public:
    // Called from within DestroyBody, when Box2D is about to free the joint. The pointer must be
    // dropped here, or a later setter would reach freed memory. Marking only queues the component,
    // so nothing is created while the body is being torn down.
    void SayGoodbye(b2Joint* joint) override {
        auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer);
        if (!j) return;
        j->joint_ = nullptr;
        if (j->world_) j->world_->markJoint(*j);
    }
    void SayGoodbye(b2Fixture*) override {}  // colliders let go of their fixtures first
};

namespace {

/// The same turn within (-π, π].
float wrapPi(float a) {
    // remainder subtracts the nearest whole number of turns, so 350 degrees becomes -10.
    return std::remainder(a, 2 * kPi);
}

/// `q` turned about the view axis so that its turn is `angle` (radians); for a pure turn
/// the quaternion comes straight from the body's cosine and sine.
Quat withTurn(Quat q, float angle, float cs, float sn) {
    if (std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f) {
        // Half-angle from the full angle's cosine and sine, picking the stable branch.
        if (cs > -0.9f) {
            // For a quarter turn cs = 0 and sn = 1, so w and z are both 0.7071. Near a half turn w
            // goes to 0 and the division would lose precision, so the branch below solves for z
            // first.
            float w = std::sqrt((1 + cs) * 0.5f);
            return {0, 0, sn / (2 * w), w};
        }
        float z = std::sqrt((1 - cs) * 0.5f);
        return {0, 0, z, sn / (2 * z)};
    }
    // With a tilt as well, the current heading is read from where the x axis points, and only the
    // difference is applied. Multiplying on the left turns about the world's z axis and keeps the
    // tilt.
    Vec3 r = q * Vec3{1, 0, 0};
    float now = std::atan2(r.y, r.x);
    return Quat::axisAngle({0, 0, 1}, angle - now) * q;
}

}  // namespace

// Removes in constant time by moving the last entry into the gap, so list order is not kept;
// collider ties therefore use order_ instead of position. An item that is not at its recorded
// index is left alone, which makes repeated removal harmless.
template <class T>
void PhysicsWorld::swapRemove(std::vector<T*>& list, T& item) {
    int index = item.index_;
    if (index < 0 || index >= int(list.size()) || list[index] != &item) return;
    list[index] = list.back();
    list[index]->index_ = index;
    list.pop_back();
    // Has to come last: when the item is itself the last entry, the lines above have just written
    // its index again.
    item.index_ = -1;
}

// --- life ----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
    world_ = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    contacts_ = std::make_unique<ContactRecorder>(*this);
    goodbye_ = std::make_unique<JointGoodbye>();
    world_->SetContactListener(contacts_.get());
    world_->SetDestructionListener(goodbye_.get());
    // A static body without shapes, used as the other side of joints that have no connected body.
    b2BodyDef ground;
    ground_ = world_->CreateBody(&ground);
    touching_.reserve(512);
    events_.reserve(256);
    delivering_.reserve(256);
    engine_.addSystem(this);
    // Components that were enabled before the world existed.
    for (auto* rb : engine_.findObjectsOfType<Rigidbody2D>())
        if (rb->isActiveAndEnabled() && !rb->world_) addBody(*rb);
    // The world_ checks here keep a component that is already registered from entering the lists
    // twice.
    for (auto* c : engine_.findObjectsOfType<Collider2D>())
        if (c->isActiveAndEnabled() && !c->world_) addCollider(*c);
    for (auto* j : engine_.findObjectsOfType<Joint2D>())
        if (j->isActiveAndEnabled() && !j->world_) addJoint(*j);
}

PhysicsWorld::~PhysicsWorld() {
    // An engine that went first has already let go of its systems and unloaded its scenes.
    if (Engine::exists() && &Engine::current() == &engine_) engine_.removeSystem(this);
    // The components may outlive the world. With world_ cleared, their destructors and setters no
    // longer call into it, and the Box2D pointers must be dropped because the reset below frees
    // everything at once.
    for (auto* rb : bodies_) {
        rb->world_ = nullptr;
        rb->body_ = nullptr;
        rb->index_ = -1;
        rb->pending_ = false;
        rb->colliders_.clear();
    }
    for (auto* c : colliders_) {
        c->world_ = nullptr;
        c->rigidbody_ = nullptr;
        c->ownBody_ = nullptr;
        c->fixtures_.clear();
        c->index_ = -1;
        c->pending_ = false;
    }
    for (auto* j : joints_) {
        j->world_ = nullptr;
        j->joint_ = nullptr;
        j->index_ = -1;
        j->pending_ = false;
    }
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
    world_.reset();
}

PhysicsWorld* PhysicsWorld::find() {
    return Engine::exists() ? engine().system<PhysicsWorld>() : nullptr;
}

Vec2 PhysicsWorld::gravity() const {
    return fromB2(world_->GetGravity());
}

void PhysicsWorld::setGravity(Vec2 g) {
    if (!isFinite(g)) {
        logWarning("PhysicsWorld.setGravity: ignored a value that is not a finite number");
        return;
    }
    world_->SetGravity(toB2(g));
    // Sleeping bodies are not simulated and would ignore the new gravity until something touched
    // them.
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

// --- registration ------------------------------------------------------------------------

void PhysicsWorld::addBody(Rigidbody2D& rb) {
    rb.world_ = this;
    rb.index_ = int(bodies_.size());
    bodies_.push_back(&rb);
    // The Box2D body is made at the next flush, so several settings can be changed first at no
    // extra cost.
    rb.pending_ = true;
    pendingBodies_.push_back(&rb);
    dirty_ = true;
}

void PhysicsWorld::removeBody(Rigidbody2D& rb) {
    // Comes before world_ is cleared, while the body's colliders and joints can still be queued
    // again. A leftover entry in pendingBodies_ does no harm, as flush checks world_ and pending_.
    if (rb.body_) destroyBody(rb);
    swapRemove(bodies_, rb);
    rb.world_ = nullptr;
    rb.pending_ = false;
}

void PhysicsWorld::addCollider(Collider2D& c) {
    c.world_ = this;
    c.index_ = int(colliders_.size());
    colliders_.push_back(&c);
    // A collider that is removed and added again gets a new, later place in query ties.
    c.order_ = nextOrder_++;
    c.shapeDirty_ = true;
    markCollider(c);
}

void PhysicsWorld::removeCollider(Collider2D& c) {
    detachCollider(c, false);
    if (Rigidbody2D* rb = c.rigidbody_) {
        std::erase(rb->colliders_, &c);
        // The body's mass comes from its colliders' densities, so losing one means working it out
        // again.
        markMass(*rb);
        c.rigidbody_ = nullptr;
    }
    swapRemove(colliders_, c);
    c.world_ = nullptr;
    c.pending_ = false;
}

void PhysicsWorld::addJoint(Joint2D& j) {
    j.world_ = this;
    j.index_ = int(joints_.size());
    joints_.push_back(&j);
    markJoint(j);
}

void PhysicsWorld::removeJoint(Joint2D& j) {
    if (j.joint_) {
        j.joint_->GetUserData().pointer = 0;
        world_->DestroyJoint(j.joint_);
        j.joint_ = nullptr;
    }
    swapRemove(joints_, j);
    j.world_ = nullptr;
    j.pending_ = false;
}

void PhysicsWorld::markCollider(Collider2D& c) {
    // The flag keeps a collider in the queue once however often it is marked. The queue is emptied
    // by flush, and attachCollider clears the flag.
    if (!c.pending_) {
        c.pending_ = true;
        pendingColliders_.push_back(&c);
    }
    dirty_ = true;
}

void PhysicsWorld::markJoint(Joint2D& j) {
    if (!j.pending_) {
        j.pending_ = true;
        pendingJoints_.push_back(&j);
    }
    dirty_ = true;
}

void PhysicsWorld::markMass(Rigidbody2D& rb) {
    // Duplicates are allowed: applyMass starts from the shapes each time, so a second run gives
    // the same result.
    pendingMass_.push_back(&rb);
    dirty_ = true;
}

// --- bringing Box2D up to date -------------------------------------------------------------

void PhysicsWorld::flush() {
    // The queues are swapped into local lists of Refs, so work marked during a pass lands in the
    // emptied queue and sets dirty_ for another round. A component destroyed since it was queued
    // reads as null, and one disabled since then fails the world_ check.
    std::vector<Ref<Rigidbody2D>> bodies, masses;
    std::vector<Ref<Collider2D>> colliders;
    std::vector<Ref<Joint2D>> joints;
    while (dirty_) {
        dirty_ = false;
        bodies.swap(pendingBodies_);
        for (auto& r : bodies)
            if (Rigidbody2D* rb = r.get(); rb && rb->world_ == this && rb->pending_)
                createBody(*rb);
        bodies.clear();
        // Colliders follow bodies because bodyFor only accepts a body that already exists in
        // Box2D.
        colliders.swap(pendingColliders_);
        for (auto& r : colliders)
            if (Collider2D* c = r.get(); c && c->world_ == this && c->pending_) attachCollider(*c);
        colliders.clear();
        masses.swap(pendingMass_);
        for (auto& r : masses)
            if (Rigidbody2D* rb = r.get(); rb && rb->world_ == this && rb->body_) applyMass(*rb);
        masses.clear();
        if (!pendingJoints_.empty()) {
            syncTransforms();  // joints are laid out from where the bodies are now
            joints.swap(pendingJoints_);
            for (auto& r : joints)
                if (Joint2D* j = r.get(); j && j->world_ == this && j->pending_) createJoint(*j);
            joints.clear();
        }
    }
}

void PhysicsWorld::syncNow() {
    flush();
    syncTransforms();
}

// The nearest simulated body wins, starting with the collider's own object and going up through
// its parents. Bodies that are disabled or not yet made are passed over, so the collider may
// attach to one further up.
Rigidbody2D* PhysicsWorld::bodyFor(const Collider2D& c) const {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        for (auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
                rb && rb->world_ == this && rb->body_)
                return rb;
    return nullptr;
}

void PhysicsWorld::createBody(Rigidbody2D& rb) {
    GameObject& obj = rb.gameObject();
    Vec2 pos;
    float angle;
    bodyPose(obj, pos, angle);
    // A pose that is not finite would spread through the solver, so the body starts at the origin
    // after the report.
    if (!isFinite(pos) || !std::isfinite(angle)) {
        rb.accept("being placed", false);
        pos = {};
        angle = 0;
    }
    b2BodyDef d;
    switch (rb.bodyType_) {
        case RigidbodyType2D::Kinematic:
            d.type = b2_kinematicBody;
            break;
        case RigidbodyType2D::Static:
            d.type = b2_staticBody;
            break;
        default:
            d.type = b2_dynamicBody;
            break;
    }
    d.position = toB2(pos);
    d.angle = angle;
    if (rb.bodyType_ != RigidbodyType2D::Static) {
        // These are the velocities destroyBody saved, so a body that is disabled and enabled again
        // carries on moving.
        d.linearVelocity = toB2(rb.velocity_);
        d.angularVelocity = rb.angularVelocity_ * kDeg2Rad;
    }
    d.linearDamping = rb.drag_;
    d.angularDamping = rb.angularDrag_;
    d.gravityScale = rb.gravityScale_;
    d.fixedRotation = rb.freezeRotation_;
    d.bullet = rb.collisionDetection_ == CollisionDetection2D::Continuous;
    d.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = world_->CreateBody(&d);
    rb.pending_ = false;
    rb.syncedVersion_ = obj.transform().version();
    // Recorded as already written, so the next sync and write-back see no change until one side
    // moves.
    rb.writtenX_ = pos.x;
    rb.writtenY_ = pos.y;
    rb.writtenAngle_ = angle;
    // The colliders below now belong to this body, and joints may wait for it.
    scratchColliders_.clear();
    obj.getComponentsInChildren<Collider2D>(scratchColliders_, true);
    for (Collider2D* c : scratchColliders_)
        if (c->world_ == this) markCollider(*c);
    // Joints without a Box2D joint may have been waiting for this body, either as their own or as
    // the connected one. createJoint does not queue them again by itself.
    for (Joint2D* j : joints_)
        if (!j->joint_) markJoint(*j);
    markMass(rb);
}

void PhysicsWorld::destroyBody(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    // Kept in case the body comes back (re-enabled).
    rb.velocity_ = fromB2(b->GetLinearVelocity());
    rb.angularVelocity_ = b->GetAngularVelocity() * kRad2Deg;
    // Moved out first, so the body's list is already empty while the colliders are detached and
    // queued for a new home.
    auto attached = std::move(rb.colliders_);
    rb.colliders_.clear();
    for (Collider2D* c : attached) {
        detachCollider(*c, false);
        c->rigidbody_ = nullptr;
        c->shapeDirty_ = true;
        markCollider(*c);  // to a body above, or one of its own
    }
    world_->DestroyBody(b);  // its joints say goodbye and wait to be remade
    rb.body_ = nullptr;
}

// keepOwnBody lets a collider without a Rigidbody2D reuse its static body when only its shape is
// remade.
void PhysicsWorld::detachCollider(Collider2D& c, bool keepOwnBody) {
    for (b2Fixture* f : c.fixtures_) {
        // Sleeping bodies resting on it wake up: they fall if it is gone, and a remade shape
        // finds them touching again at the next step.
        for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next)
            if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f)
                e->other->SetAwake(true);
        f->GetBody()->DestroyFixture(f);
    }
    c.fixtures_.clear();
    if (!keepOwnBody && c.ownBody_) {
        world_->DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    }
}

void PhysicsWorld::attachCollider(Collider2D& c) {
    c.pending_ = false;
    Rigidbody2D* rb = bodyFor(c);
    // A hierarchy change marks colliders whose body often stays the same. With an unchanged shape
    // there is nothing to rebuild, and syncTransforms still checks the placement within the body.
    if (rb == c.rigidbody_ && !c.shapeDirty_ && (rb || c.ownBody_)) return;
    GameObject& obj = c.gameObject();
    // Old fixtures go and new ones come within rebuilding, so bodies that stay in touch need not
    // be told of an end and a new beginning.
    rebuilding([&] {
        detachCollider(c, rb == nullptr);
        if (c.rigidbody_ && c.rigidbody_ != rb) {
            std::erase(c.rigidbody_->colliders_, &c);
            markMass(*c.rigidbody_);
        }
        Vec2 pos;
        float angle;
        b2Body* target;
        if (rb) {
            bodyPose(rb->gameObject(), pos, angle);
            target = rb->body_;
        } else {
            bodyPose(obj, pos, angle);
            if (!isFinite(pos) || !std::isfinite(angle)) {
                c.accept("being placed", false);
                pos = {};
                angle = 0;
            }
            if (!c.ownBody_) {
                b2BodyDef d;
                d.type = b2_staticBody;
                d.position = toB2(pos);
                d.angle = angle;
                c.ownBody_ = world_->CreateBody(&d);
            } else {
                c.ownBody_->SetTransform(toB2(pos), angle);
            }
            target = c.ownBody_;
        }
        // The collider's placement relative to its body, scale included, since Box2D bodies have
        // no scale. Kept in builtWith_ to tell later whether the shapes still fit.
        Affine2 m = intoBodyFrame(objectToWorld(obj), pos, angle);
        ShapeList shapes;
        c.buildShapes(shapes, m);
        b2FixtureDef fd;
        fd.density = c.density_;
        fd.friction = c.friction_;
        fd.restitution = c.bounciness_;
        fd.isSensor = c.isTrigger_;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        auto add = [&](const b2Shape& s) {
            fd.shape = &s;
            c.fixtures_.push_back(target->CreateFixture(&fd));
        };
        for (auto& s : shapes.polygons) add(s);
        for (auto& s : shapes.circles) add(s);
        for (auto& s : shapes.edges) add(s);
        c.polygonSlack_ = shapes.polygonSlack;
        c.edgeSlack_ = shapes.edgeSlack;
        c.builtWith_ = m;
        c.shapeDirty_ = false;
        c.seenVersion_ = obj.transform().version();
        // Compared before rigidbody_ is assigned, so a rebuild on the same body does not list the
        // collider twice.
        if (rb && c.rigidbody_ != rb) rb->colliders_.push_back(&c);
        c.rigidbody_ = rb;
        if (rb) {
            markMass(*rb);
            rb->body_->SetAwake(true);
        }
    });
}

// Only dynamic bodies have a mass to set. Runs after the colliders are attached, as it adds up
// their densities.
void PhysicsWorld::applyMass(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();  // from the colliders' densities
    if (rb.useAutoMass_) return;
    b2MassData md;
    b->GetMassData(&md);
    if (md.mass > 0) {
        // The same shape of mass, scaled to the body's mass (inertia about the origin scales
        // with it).
        md.I *= rb.mass_ / md.mass;
    } else {
        md.center.SetZero();
        // Without shapes there is no extent to derive an inertia from, so the body gets its mass
        // but does not turn under forces.
        md.I = 0;
    }
    md.mass = rb.mass_;
    b->SetMassData(&md);
}

void PhysicsWorld::createJoint(Joint2D& j) {
    j.pending_ = false;
    Rigidbody2D* own = nullptr;
    for (auto& comp : j.gameObject().components())
        if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
            rb && rb->world_ == this && rb->body_) {
            own = rb;
            break;
        }
    if (!own) {
        if (!j.warnedNoBody_) {
            j.warnedNoBody_ = true;
            logWarning(j.describeSelf() +
                       ": a joint needs an enabled Rigidbody2D on its object; it waits for one");
        }
        return;
    }
    Rigidbody2D* other = j.connectedBody_.get();
    // No warning: waiting for the connected body is normal, and its createBody marks this joint
    // again.
    if (other && (other->world_ != this || !other->body_)) return;  // made when it is simulated
    if (other == own) {
        // Shares its flag with the missing-body warning, so a joint logs at most one of the two.
        if (!j.warnedNoBody_) {
            j.warnedNoBody_ = true;
            logWarning(j.describeSelf() + ": a joint cannot connect a body to itself");
        }
        return;
    }
    Joint2D::Frame fr;
    fr.b = own->body_;
    fr.a = other ? other->body_ : ground_;
    fr.worldAnchorB = j.worldAnchor();
    // The connected anchor is put exactly on the joint's own anchor in the world, so the two
    // coincide at creation and the bodies are not pulled. It is stored, so getters show it.
    if (j.autoConfigureConnectedAnchor_) {
        j.connectedAnchor_ =
            other ? other->transform().inverseTransformPoint(Vec3(fr.worldAnchorB)).xy()
                  : fr.worldAnchorB;
    }
    fr.worldAnchorA = other ? other->transform().transformPoint(Vec3(j.connectedAnchor_)).xy()
                            : j.connectedAnchor_;
    // Anchors go through world space because the object's local space includes scale and the
    // body's frame does not.
    fr.localAnchorA = fromB2(fr.a->GetLocalPoint(toB2(fr.worldAnchorA)));
    fr.localAnchorB = fromB2(fr.b->GetLocalPoint(toB2(fr.worldAnchorB)));
    fr.angleA = fr.a->GetAngle();
    fr.angleB = fr.b->GetAngle();
    j.joint_ = j.create(*world_, fr);
    // Lets SayGoodbye find the component when Box2D destroys the joint along with a body.
    j.joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(&j);
}

void PhysicsWorld::syncTransforms() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b) continue;
        const GameObject& obj = rb->gameObject();
        uint64_t v = obj.transform().version();
        // The version is a cheap first test that skips objects nobody has touched since the last
        // sync.
        if (v == rb->syncedVersion_) continue;
        rb->syncedVersion_ = v;
        Vec2 pos;
        float angle;
        bodyPose(obj, pos, angle);
        if (!isFinite(pos) || !std::isfinite(angle)) {
            rb->accept("moving its object", false);
            continue;
        }
        // Keep the body's angle continuous: joints measure turns across many revolutions.
        float now = b->GetAngle();
        // Picks the equal angle nearest to the current one. With the body at 370 degrees and the
        // object at 20, the difference of -350 wraps to 10, giving 380 instead of a jump back by
        // almost a full turn.
        angle = now + wrapPi(angle - now);
        // The version also changes for things such as z or scale. Skipping an unchanged pose
        // avoids waking the body for nothing.
        if (pos.x == rb->writtenX_ && pos.y == rb->writtenY_ && angle == rb->writtenAngle_)
            continue;
        b->SetTransform(toB2(pos), angle);
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
        rb->writtenX_ = pos.x;
        rb->writtenY_ = pos.y;
        rb->writtenAngle_ = angle;
    }
    for (Collider2D* c : colliders_) {
        // A pending collider is placed by attachCollider, and one without any body has nothing to
        // move.
        if (c->pending_ || (!c->rigidbody_ && !c->ownBody_)) continue;
        const GameObject& obj = c->gameObject();
        uint64_t v = obj.transform().version();
        if (v == c->seenVersion_) continue;
        c->seenVersion_ = v;
        Vec2 pos;
        float angle;
        bodyPose(c->rigidbody_ ? c->rigidbody_->gameObject() : obj, pos, angle);
        if (!isFinite(pos) || !std::isfinite(angle)) {
            if (!c->rigidbody_) c->accept("moving its object", false);  // else the body says so
            continue;
        }
        if (!c->rigidbody_) c->ownBody_->SetTransform(toB2(pos), angle);
        Affine2 m = intoBodyFrame(objectToWorld(obj), pos, angle);
        // A child that moves along with its body keeps the same relative placement and its
        // fixtures. Scaling it or shifting it within the body changes m and needs new shapes.
        if (!m.nearlyEqual(c->builtWith_)) {
            c->shapeDirty_ = true;
            attachCollider(*c);
        }
    }
}

// --- the step ------------------------------------------------------------------------------

void PhysicsWorld::step(float dt) {
    // The negated comparison also turns away NaN; a zero or negative step does nothing at all.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    syncNow();
    // Ends held back up to now get this one step to be cancelled by a new begin. deliverContacts
    // emptied awaiting_, so suppressed_ starts clean for rebuilds made by handlers.
    awaiting_.swap(suppressed_);
    world_->Step(dt, velocityIterations, positionIterations);
    // Comes before delivery, so handlers see objects where the step left them.
    writeBack();
    deliverContacts();
}

void PhysicsWorld::writeBack() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        // Sleeping and static bodies have not moved, so their transforms are left alone and their
        // versions do not change.
        if (!b || b->GetType() == b2_staticBody || !b->IsAwake()) continue;
        const b2Transform& xf = b->GetTransform();
        float angle = b->GetAngle();
        bool moved = xf.p.x != rb->writtenX_ || xf.p.y != rb->writtenY_;
        bool turned = angle != rb->writtenAngle_;
        if (!moved && !turned) continue;
        GameObject& obj = rb->gameObject();
        Transform& t = obj.transform();
        // A root object's local and world poses are equal, so it can be written directly. A
        // parented one goes through the world setters; z is kept in both cases, as the simulation
        // knows only x and y.
        if (!obj.parent()) {
            if (moved) t.setLocalPosition({xf.p.x, xf.p.y, t.localPosition().z});
            if (turned) t.setLocalRotation(withTurn(t.localRotation(), angle, xf.q.c, xf.q.s));
        } else {
            if (moved) t.setPosition({xf.p.x, xf.p.y, t.position().z});
            if (turned) t.setRotation(withTurn(t.rotation(), angle, xf.q.c, xf.q.s));
        }
        rb->writtenX_ = xf.p.x;
        rb->writtenY_ = xf.p.y;
        rb->writtenAngle_ = angle;
        // Records the world's own write. Otherwise the next syncTransforms would take it for a
        // move from outside and examine the body and its colliders again.
        rb->syncedVersion_ = t.version();
        for (Collider2D* c : rb->colliders_)
            c->seenVersion_ = &c->gameObject() == &obj ? rb->syncedVersion_
                                                       : c->gameObject().transform().version();
    }
}

// --- hierarchy changes -----------------------------------------------------------------------

void PhysicsWorld::transformChanged(GameObject& obj) {
    // Forgets the remembered versions for the object and everything below it, so the next
    // syncTransforms compares their poses again.
    std::vector<Rigidbody2D*> bodies;
    obj.getComponentsInChildren<Rigidbody2D>(bodies, true);
    for (Rigidbody2D* rb : bodies)
        if (rb->world_ == this) rb->syncedVersion_ = 0;
    // Must not run while another user of scratchColliders_ is still walking it, since the vector
    // is shared.
    scratchColliders_.clear();
    obj.getComponentsInChildren<Collider2D>(scratchColliders_, true);
    for (Collider2D* c : scratchColliders_)
        if (c->world_ == this) {
            c->seenVersion_ = 0;
            markCollider(*c);  // the body it belongs to may have changed
        }
}

}  // namespace eng
