// Operations on axis-aligned rectangles (x, y, width, height; y upwards), for the camera's
// limits and the scenes' areas.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace kc::RectUtils {

/// The x-y rectangle of a box given by its minimum and maximum corners.
eng::Rect GetRect(eng::Vec3 min, eng::Vec3 max);
/// The smallest rectangle holding all points; the zero rectangle for none.
eng::Rect GetRect(const std::vector<eng::Vec2>& points);
/// The smallest rectangle holding the objects' world positions; zero for none.
eng::Rect GetRect(const std::vector<eng::GameObject*>& objects);
template <class T>
eng::Rect GetRect(const std::vector<T>& items, const std::function<eng::Vec2(const T&)>& point) {
    std::vector<eng::Vec2> pts;
    pts.reserve(items.size());
    for (const T& t : items) pts.push_back(point(t));
    return GetRect(pts);
}

/// Per axis: a narrower `inside` is moved (size kept) to lie within `outside`, first past
/// the minimum edge, then back from the maximum edge; a wider one takes `outside`'s place.
eng::Rect KeepInside(eng::Rect inside, const eng::Rect& outside);
/// The point clamped into the rectangle.
eng::Vec2 KeepInside(const eng::Rect& rect, eng::Vec2 point);

eng::Rect Expand(eng::Rect r, float e);
/// Left and right by ex, bottom and top by ey.
eng::Rect Expand(eng::Rect r, eng::Vec2 e);
/// Each side by its own amount.
eng::Rect Expand(eng::Rect r, float right, float bottom, float left, float top);
/// The union of both.
eng::Rect EncapsulateRect(eng::Rect r, const eng::Rect& other);
inline eng::Rect Max(eng::Rect r, const eng::Rect& other) {
    return EncapsulateRect(r, other);
}
/// The intersection of both (empty: zero size at the nearest edge).
eng::Rect Min(eng::Rect r, const eng::Rect& other);
eng::Rect EncapsulatePoint(eng::Rect r, eng::Vec2 p);
/// Each dimension below `minSize` grown to it, around the centre.
eng::Rect Max(eng::Rect r, eng::Vec2 minSize);
/// Each dimension above `maxSize` shrunk to it, around the centre.
eng::Rect Min(eng::Rect r, eng::Vec2 maxSize);
eng::Rect ScaleAroundCenter(eng::Rect r, float s);
eng::Rect ScaleAroundCenter(eng::Rect r, eng::Vec2 s);
eng::Rect AroundPoint(eng::Vec2 p, float padding);
eng::Rect AroundPoint(eng::Vec2 p, eng::Vec2 padding);
/// Position and size each interpolated, t clamped to [0, 1].
eng::Rect Lerp(const eng::Rect& a, const eng::Rect& b, float t);
/// The part of `rect` given in normalised coordinates (each clamped to [0, 1]).
eng::Rect GetNormalizedPart(const eng::Rect& rect, const eng::Rect& part);
eng::Rect GetNormalizedPartUnclamped(const eng::Rect& rect, const eng::Rect& part);
eng::Vec2 NormalizedToPointUnclamped(const eng::Rect& rect, eng::Vec2 n);
eng::Rect Offset(eng::Rect r, eng::Vec2 v);
inline eng::Vec2 Center(const eng::Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace kc::RectUtils
