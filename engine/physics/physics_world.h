// The 2D physics world: an engine System that owns the Box2D world, keeps it in step with
// the Rigidbody2D, Collider2D and Joint2D components of the open scenes, runs the physics
// steps and answers ray and point queries.
//
// Start-up: make one per engine, once the engine exists, and keep it while the engine runs:
//   eng::Engine engine;
//   eng::PhysicsWorld physics(engine);   // adds itself to the engine's systems
// It adopts the physics components already enabled, and every one enabled later. It may go
// before the engine (the components then lose their bodies) or after it (the scenes then
// unload first), but not while another engine is current.
//
// Each physics step (Engine::frame, after the components' fixedUpdate):
//   1. components enabled, disabled or changed since the last step get their bodies,
//      shapes and joints made or remade;
//   2. objects whose Transform::version() moved since physics last wrote them are teleported
//      (a moved parent moves its children's bodies too); colliders whose scale or placement
//      below their body changed get their shapes rebuilt;
//   3. Box2D steps (gravity (0, -9.81) by default);
//   4. dynamic and kinematic bodies write their position and turn back to their objects;
//   5. contacts that began or ended are delivered as Component::onContact to the components
//      of both sides (the collider's object and, if different, its body's object).
// Queries bring the world up to date first (steps 1 and 2), so they see the transforms as
// game code left them.
#pragma once

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/contact.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_types.h"

class b2Body;
class b2Contact;
class b2Fixture;
class b2Joint;
class b2World;

namespace eng {

class Collider2D;
class Joint2D;
class Rigidbody2D;

class PhysicsWorld final : public System {
public:
    /// Adds itself to `engine`'s systems; removes itself when destroyed.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current engine's physics world, or nullptr when none runs.
    static PhysicsWorld* find();

    /// Scene units per second squared.
    Vec2 gravity() const;
    void setGravity(Vec2 g);
    int velocityIterations = 8;
    int positionIterations = 3;

    /// The first collider met by a 3D ray through the 2D world, among the layers of `mask`.
    /// Each collider lies in the plane z = its object's world z; the hit nearest the ray's
    /// origin (at distance >= 0) wins, so with a camera looking along +z it is the collider
    /// under the point that lies nearest the camera. Ties go to the collider enabled first.
    RaycastHit2D raycast3D(Vec3 origin, Vec3 direction, LayerMask mask = kAllLayers);
    /// The collider at a world point nearest the camera (smallest z), among `mask`'s layers.
    Collider2D* overlapPoint(Vec2 point, LayerMask mask = kAllLayers);
    /// The first collider met by a ray in the xy plane within `distance` (z is ignored).
    RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask = kAllLayers);

    /// One physics step of `dt` seconds (the frame calls it; tests and tools may too).
    void step(float dt);
    /// Makes and remakes bodies, shapes and joints and follows moved transforms now.
    void syncNow();

    /// The Box2D world, for tools and side-by-side measurements. Do not destroy its bodies.
    b2World& box2d() { return *world_; }
    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const { return colliders_.size(); }

    // --- System hooks ------------------------------------------------------------------
    void physicsStep(float dt) override { step(dt); }
    void transformChanged(GameObject& obj) override;

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class Joint2D;
    friend class ContactRecorder;
    friend class JointGoodbye;

    struct ContactEvent {
        ContactPhase phase;
        Ref<Collider2D> a, b;
        Ref<GameObject> aObject, bObject;  // the object each side reports as itself
        Vec2 point, normal;                // normal from a towards b
        Vec2 relativeVelocity;             // b's velocity minus a's at the point
    };
    struct Suppressed {
        uint64_t key;
        ContactEvent event;
    };

    // Registration, called by the components when enabled and disabled.
    void addBody(Rigidbody2D& rb);
    void removeBody(Rigidbody2D& rb);
    void addCollider(Collider2D& c);
    void removeCollider(Collider2D& c);
    void addJoint(Joint2D& j);
    void removeJoint(Joint2D& j);
    void markCollider(Collider2D& c);
    void markJoint(Joint2D& j);
    void markMass(Rigidbody2D& rb);

    void flush();
    void createBody(Rigidbody2D& rb);
    void destroyBody(Rigidbody2D& rb);
    void attachCollider(Collider2D& c);
    void detachCollider(Collider2D& c, bool keepOwnBody);
    void applyMass(Rigidbody2D& rb);
    void createJoint(Joint2D& j);
    void syncTransforms();
    void writeBack();
    void deliverContacts();
    void deliverSide(const ContactEvent& e, bool sideA);
    Rigidbody2D* bodyFor(const Collider2D& c) const;
    template <class T>
    static void swapRemove(std::vector<T*>& list, T& item);

    // Contacts (from Box2D's listener).
    void recordContact(b2Contact* contact, bool begin);
    /// Runs `fn` with contact ends suppressed: fixtures remade by the engine itself do not
    /// report an end and a new beginning when they still touch after the next step.
    template <class F>
    void rebuilding(F&& fn) {
        bool was = suppressEnds_;
        suppressEnds_ = true;
        fn();
        suppressEnds_ = was;
    }

    Engine& engine_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<class ContactRecorder> contacts_;
    std::unique_ptr<class JointGoodbye> goodbye_;
    b2Body* ground_ = nullptr;  // anchor of joints without a connected body

    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Joint2D*> joints_;
    std::vector<Ref<Rigidbody2D>> pendingBodies_;
    std::vector<Ref<Collider2D>> pendingColliders_;
    std::vector<Ref<Joint2D>> pendingJoints_;
    std::vector<Ref<Rigidbody2D>> pendingMass_;
    bool dirty_ = false;
    uint64_t nextOrder_ = 1;

    std::unordered_map<uint64_t, int> touching_;  // collider pair -> touching fixture pairs
    std::unordered_set<uint64_t> endedByRebuild_;
    std::vector<Suppressed> suppressed_, awaiting_;
    std::vector<ContactEvent> events_, delivering_;
    bool suppressEnds_ = false;

    std::vector<Collider2D*> scratchColliders_;
};

}  // namespace eng
