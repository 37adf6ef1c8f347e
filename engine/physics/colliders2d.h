// The 2D collider shapes. Sizes are in the object's local units (the object's scale applies);
// see collider2d.h for what every collider shares.
//
// Data: {"type": "BoxCollider2D", "size": [2, 1], "offset": [0, 0.5], "isTrigger": false}
//       {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]}
//       {"type": "EdgeCollider2D", "points": [[-5, 0], [5, 0]], "edgeRadius": 0.1}
#pragma once

#include <vector>

#include "engine/physics/collider2d.h"

namespace eng {

/// A list of points in data ([[x, y], ...]) that needs at least `Min` of them.
template <int Min>
struct PointList {
    std::vector<Vec2> points;
    bool operator==(const PointList&) const = default;
};

template <int Min>
struct FieldTraits<PointList<Min>> {
    static void load(const Json& j, PointList<Min>& v, LoadContext& c, const std::string& p) {
        if (!j.is_array() || int(j.size()) < Min)
            c.fail(p, "a list of at least " + std::to_string(Min) + " points [[x, y], ...]");
        FieldTraits<std::vector<Vec2>>::load(j, v.points, c, p);
    }
    static Json save(const PointList<Min>& v) {
        return FieldTraits<std::vector<Vec2>>::save(v.points);
    }
};

class BoxCollider2D : public Collider2D {
    KC_COMPONENT(BoxCollider2D)
public:
    static void describe(Fields<BoxCollider2D>& f);
    Vec2 size() const { return size_; }
    void setSize(Vec2 s);
    /// Rounds the corners and grows the box by this much on every side.
    float edgeRadius() const { return edgeRadius_; }
    void setEdgeRadius(float r);

protected:
    void buildShapes(ShapeList& out, const Affine2& toBody) const override;

private:
    Vec2 size_{1, 1};
    float edgeRadius_ = 0;
};

class CircleCollider2D : public Collider2D {
    KC_COMPONENT(CircleCollider2D)
public:
    static void describe(Fields<CircleCollider2D>& f);
    float radius() const { return radius_; }
    void setRadius(float r);

protected:
    void buildShapes(ShapeList& out, const Affine2& toBody) const override;

private:
    float radius_ = 0.5f;
};

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

/// A box with round ends: `size` is the full width and height; the ends are half circles
/// across the shorter side, along `direction`. When the long side is not along `direction`
/// the capsule is a circle of the shorter side.
class CapsuleCollider2D : public Collider2D {
    KC_COMPONENT(CapsuleCollider2D)
public:
    static void describe(Fields<CapsuleCollider2D>& f);
    Vec2 size() const { return size_; }
    void setSize(Vec2 s);
    CapsuleDirection2D direction() const { return direction_; }
    void setDirection(CapsuleDirection2D d);

protected:
    void buildShapes(ShapeList& out, const Affine2& toBody) const override;

private:
    Vec2 size_{0.5f, 1};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

/// A simple polygon (convex or not, any number of points, either winding); concave ones are
/// cut into triangles.
class PolygonCollider2D : public Collider2D {
    KC_COMPONENT(PolygonCollider2D)
public:
    static void describe(Fields<PolygonCollider2D>& f);
    const std::vector<Vec2>& points() const { return points_.points; }
    void setPoints(std::vector<Vec2> pts);

protected:
    void buildShapes(ShapeList& out, const Affine2& toBody) const override;

private:
    PointList<3> points_{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
};

/// A chain of line segments, two-sided, thickened by `edgeRadius`.
class EdgeCollider2D : public Collider2D {
    KC_COMPONENT(EdgeCollider2D)
public:
    static void describe(Fields<EdgeCollider2D>& f);
    const std::vector<Vec2>& points() const { return points_.points; }
    void setPoints(std::vector<Vec2> pts);
    float edgeRadius() const { return edgeRadius_; }
    void setEdgeRadius(float r);

protected:
    void buildShapes(ShapeList& out, const Affine2& toBody) const override;

private:
    PointList<2> points_{{{-0.5f, 0}, {0.5f, 0}}};
    float edgeRadius_ = 0;
};

}  // namespace eng

KC_ENUM(eng::CapsuleDirection2D, {"Vertical", 0}, {"Horizontal", 1})
