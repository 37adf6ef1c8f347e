// Collider2D: the base of the 2D collider components (see colliders2d.h for the shapes).
//
// A collider gives its shape to the nearest enabled Rigidbody2D on its object or above it in
// the hierarchy; without one it gets a static body of its own at its object. The shape is
// laid out in the collider object's local space (offset included) and follows the object's
// world scale, turn and placement below the body. It is in the physics world while enabled
// and its object active; bounds and point tests bring the world up to date first.
#pragma once

#include <vector>

#include "engine/core/affine2.h"
#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

class b2Body;
class b2Fixture;

namespace eng {

class PhysicsWorld;
class Rigidbody2D;

/// Shapes a collider hands to its body, in the body's frame (Box2D shapes).
struct ShapeList;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    /// Shape centre in the object's local space.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);
    /// A trigger reports contacts but does not push.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);
    /// Mass per square unit, used when the body's mass is automatic or shared out.
    float density() const { return density_; }
    void setDensity(float d);
    float friction() const { return friction_; }
    void setFriction(float f);
    /// Restitution: 0 stops dead, 1 bounces back at full speed.
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);

    /// The body this collider is attached to, or nullptr when it has one of its own.
    Rigidbody2D* attachedRigidbody() const;
    /// World-space bounding rectangle of the shape (a point at the object when it has none).
    Rect bounds() const;
    /// Whether a world point lies inside the shape (edges: within their edge radius).
    bool overlapPoint(Vec2 worldPoint) const;
    /// How many Box2D fixtures make the shape (0 for a degenerate shape).
    int shapeCount() const;

    void onEnable() override;
    void onDisable() override;

protected:
    Collider2D() = default;

    /// Adds the shapes, mapping local points with `toBody` into the body's frame.
    virtual void buildShapes(ShapeList& out, const Affine2& toBody) const = 0;
    /// A setter changed the geometry: the shapes are remade at the next step or query.
    void shapeChanged();
    /// False (and logs once) when `ok` is false.
    bool accept(const char* operation, bool ok);

    template <class T>
    static void describeCommon(Fields<T>& f) {
        f.field("offset", &Collider2D::offset_)
            .field("isTrigger", &Collider2D::isTrigger_)
            .field("density", &Collider2D::density_)
            .field("friction", &Collider2D::friction_)
            .field("bounciness", &Collider2D::bounciness_);
    }

    Vec2 offset_;
    bool isTrigger_ = false;
    float density_ = 1;
    float friction_ = 0.4f;
    float bounciness_ = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    bool containsPoint(Vec2 worldPoint) const;

    PhysicsWorld* world_ = nullptr;
    Rigidbody2D* rigidbody_ = nullptr;  // the body attached to, if any
    b2Body* ownBody_ = nullptr;         // a static body of its own otherwise
    std::vector<b2Fixture*> fixtures_;
    Affine2 builtWith_;  // local -> body frame the shapes were built with
    uint64_t seenVersion_ = 0;
    uint64_t order_ = 0;
    int index_ = -1;
    bool pending_ = false;
    bool shapeDirty_ = true;
    bool warned_ = false;
    // Point tests: distance from a polygon's or edge's core that still counts as inside.
    float polygonSlack_ = 0, edgeSlack_ = 0;
};

}  // namespace eng
