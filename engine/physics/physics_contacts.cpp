// Contacts: written down while Box2D steps, delivered to both sides after it.
#include "engine/core/guarded.h"
#include "engine/core/log.h"
#include "engine/physics/box2d_bridge.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace eng {

namespace {

// The same key whichever way round Box2D reports the pair: slots 7 and 3 give 3 in the high half
// and 7 in the low half both times. Slot indices must fit in 32 bits.
uint64_t pairKey(const Collider2D* a, const Collider2D* b) {
    uint64_t x = a->slotIndex(), y = b->slotIndex();
    return x < y ? (x << 32) | y : (y << 32) | x;
}

}  // namespace

// --- contacts ------------------------------------------------------------------------------

void PhysicsWorld::recordContact(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    auto* ca = reinterpret_cast<Collider2D*>(fa->GetUserData().pointer);
    auto* cb = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
    if (!ca || !cb || ca == cb) return;
    // A collider of many fixtures (capsule, cut polygon, edge chain) begins touching another
    // once, when its first fixture does, and ends when its last one stops.
    uint64_t key = pairKey(ca, cb);
    if (begin) {
        // Counts touching fixture pairs. If two fixtures of a capsule meet one box, the count goes
        // 1, 2, 1, 0 and yields one Begin and one End.
        int& n = touching_[key];
        if (n++ > 0) return;
        if (endedByRebuild_.erase(key)) return;  // remade and still touching: it never ended
    } else {
        auto it = touching_.find(key);
        // An end without a counted begin has nothing to close.
        if (it == touching_.end()) return;
        if (--it->second > 0) return;
        touching_.erase(it);
    }

    ContactEvent e;
    e.phase = begin ? ContactPhase::Begin : ContactPhase::End;
    e.a = ca;
    e.b = cb;
    e.aObject = ca->rigidbody_ ? &ca->rigidbody_->gameObject() : &ca->gameObject();
    e.bObject = cb->rigidbody_ ? &cb->rigidbody_->gameObject() : &cb->gameObject();
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    b2Vec2 p;
    // Sensors and contacts that have separated have no manifold points. The midpoint of the two
    // mass centres then stands in for the contact point, and the normal keeps its default.
    if (contact->GetManifold()->pointCount > 0) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        p = wm.points[0];
        e.normal = fromB2(wm.normal);
    } else {
        p = 0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter());
    }
    e.point = fromB2(p);
    // Velocity of B as seen from A. If A moves right at 2 towards a resting B, this is (-2, 0).
    e.relativeVelocity =
        fromB2(bb->GetLinearVelocityFromWorldPoint(p) - ba->GetLinearVelocityFromWorldPoint(p));
    // Parked rather than sent: if the remade shapes touch in the next step, the begin branch
    // erases the key and neither event goes out.
    if (!begin && suppressEnds_) {
        endedByRebuild_.insert(key);
        suppressed_.push_back({key, std::move(e)});
        return;
    }
    events_.push_back(std::move(e));
}

void PhysicsWorld::deliverContacts() {
    // Ends held back by a rebuild whose shapes did not touch again in this step.
    for (auto& s : awaiting_)
        if (endedByRebuild_.erase(s.key)) events_.push_back(std::move(s.event));
    awaiting_.clear();
    if (events_.empty()) return;
    // Handlers may cause new contact events, for example by destroying a collider. Those go into
    // events_ and wait for the next delivery, so the list being walked does not change.
    delivering_.swap(events_);
    for (const ContactEvent& e : delivering_) {
        deliverSide(e, true);
        deliverSide(e, false);
    }
    delivering_.clear();
}

// Turns the event round for the receiving side. Box2D's normal points from A to B, so after the
// sign change each side gets a normal pointing towards the other and the other's velocity relative
// to itself.
void PhysicsWorld::deliverSide(const ContactEvent& e, bool sideA) {
    Collider2D* self = (sideA ? e.a : e.b).get();
    // The collider may have been destroyed by an earlier handler.
    if (!self) return;
    Contact c;
    c.phase = e.phase;
    c.otherObject = sideA ? e.bObject : e.aObject;
    c.collider = self;
    c.otherCollider = sideA ? e.b : e.a;
    c.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    c.point = e.point;
    c.normal = sideA ? e.normal : -e.normal;
    GameObject* own = &self->gameObject();
    GameObject* bodyObject = (sideA ? e.aObject : e.bObject).get();
    auto send = [&](GameObject* obj) {
        Ref<GameObject> alive(obj);
        // The index and size are read again on every pass because a handler may add or remove
        // components, and the Ref ends the loop if it destroys the object.
        for (size_t i = 0; alive && i < obj->components().size(); ++i) {
            Component* comp = obj->components()[i].get();
            if (comp->isActiveAndEnabled())
                guarded(*comp, "onContact", [&] { comp->onContact(c); });
        }
    };
    send(own);
    if (bodyObject && bodyObject != own && Ref<GameObject>(own)) send(bodyObject);
}

}  // namespace eng
