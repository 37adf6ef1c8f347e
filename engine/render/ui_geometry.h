// Interface geometry without GL or scene objects: anchored rectangles, filled images (the
// radial fill of the kitchen clock) and 2D affine placements. Canvas units: the canvas's
// own units, which the canvas scale factor turns into screen pixels; y up.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/affine2.h"
#include "engine/core/math.h"

namespace eng {

/// A rectangle placed relative to its parent rectangle by anchors (0..1 of the parent),
/// a pivot (0..1 of itself), an anchored position (the pivot's offset from the anchor
/// reference point) and a size delta (the size beyond the anchors' span), canvas units.
struct RectAnchors {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    /// The rectangle in the parent's space (lower-left corner and size).
    Rect rectIn(const Rect& parent) const;
    /// The lower-left corner's offset from the anchorMin point and the upper-right corner's
    /// offset from the anchorMax point.
    Vec2 offsetMin() const { return anchoredPosition - scaleEach(sizeDelta, pivot); }
    Vec2 offsetMax() const { return anchoredPosition + scaleEach(sizeDelta, Vec2{1, 1} - pivot); }
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);

private:
    static Vec2 scaleEach(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
};

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };
enum class FillOrigin360 : uint8_t { Bottom, Right, Top, Left };

struct FillSettings {
    FillMethod method = FillMethod::Radial360;
    float amount = 1;  ///< 0..1 of the full picture
    FillOrigin360 origin = FillOrigin360::Top;
    bool clockwise = true;
};

/// The filled part of a unit square as a triangle list over points in 0..1 (which serve as
/// both position and texture fractions). Nothing for amount <= 0; the whole square for
/// amount >= 1. Appends to `out` (three points per triangle).
void fillTriangles(const FillSettings& fill, std::vector<Vec2>& out);

/// Whether point p (0..1 of the square) lies in the filled part.
bool insideFill(const FillSettings& fill, Vec2 p);

}  // namespace eng
