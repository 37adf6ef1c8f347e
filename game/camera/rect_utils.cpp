/*
 * Builds, combines and resizes rectangles by value: each function returns a new rectangle and
 * leaves its arguments alone. Most work goes through two helpers, fromEdges for results known by
 * their edges and resized for those that keep their centre. The shorter overloads convert their
 * arguments and forward to a fuller one.
 */
#include "game/camera/rect_utils.h"

#include <algorithm>

namespace kc::RectUtils {

namespace {
// Edges are not sorted: x1 below x0 gives a negative width, so callers that can cross edges must
// order them first.
eng::Rect fromEdges(float x0, float y0, float x1, float y1) {
    return {x0, y0, x1 - x0, y1 - y0};
}
float clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

eng::Rect GetRect(eng::Vec3 min, eng::Vec3 max) {
    return fromEdges(min.x, min.y, max.x, max.y);
}

eng::Rect GetRect(const std::vector<eng::Vec2>& points) {
    if (points.empty()) return {};
    // Starts as a zero-size rectangle on the first point, so the origin is not drawn in. Points
    // (2, 3) and (5, 1) give x 2, y 1, width 3, height 2.
    eng::Rect r{points[0].x, points[0].y, 0, 0};
    for (const eng::Vec2& p : points) r = EncapsulatePoint(r, p);
    return r;
}

eng::Rect GetRect(const std::vector<eng::GameObject*>& objects) {
    std::vector<eng::Vec2> pts;
    // Null entries are skipped; a list of nothing but nulls ends as the zero rectangle.
    for (const eng::GameObject* o : objects)
        if (o) pts.push_back(o->transform().position().xy());
    return GetRect(pts);
}

eng::Rect KeepInside(eng::Rect in, const eng::Rect& out) {
    auto axis = [](float& pos, float& size, float outPos, float outSize) {
        // With an outer range of 0 to 10, position 8 and size 4 end at 12, so the position becomes
        // 10 - 4 = 6.
        if (size < outSize) {
            if (pos < outPos) pos = outPos;
            if (pos + size > outPos + outSize) pos = outPos + outSize - size;
        } else {
            pos = outPos;
            size = outSize;
        }
    };
    axis(in.x, in.w, out.x, out.w);
    axis(in.y, in.h, out.y, out.h);
    return in;
}

eng::Vec2 KeepInside(const eng::Rect& r, eng::Vec2 p) {
    // std::clamp requires its low bound not to exceed the high one. The inner max ensures that for
    // a negative width, where the point lands on r.x.
    return {std::clamp(p.x, r.x, std::max(r.x, r.x + r.w)),
            std::clamp(p.y, r.y, std::max(r.y, r.y + r.h))};
}

eng::Rect Expand(eng::Rect r, float e) {
    return Expand(r, e, e, e, e);
}

eng::Rect Expand(eng::Rect r, eng::Vec2 e) {
    return Expand(r, e.x, e.y, e.x, e.y);
}

eng::Rect Expand(eng::Rect r, float right, float bottom, float left, float top) {
    // Negative amounts shrink the rectangle, and nothing stops the size from passing below zero.
    return fromEdges(r.x - left, r.y - bottom, r.x + r.w + right, r.y + r.h + top);
}

eng::Rect EncapsulateRect(eng::Rect r, const eng::Rect& o) {
    return fromEdges(std::min(r.x, o.x), std::min(r.y, o.y), std::max(r.x + r.w, o.x + o.w),
                     std::max(r.y + r.h, o.y + o.h));
}

eng::Rect Min(eng::Rect r, const eng::Rect& o) {
    const float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
    const float x1 = std::min(r.x + r.w, o.x + o.w), y1 = std::min(r.y + r.h, o.y + o.h);
    // For separate ranges the far edge is raised to the near one: 0 to 2 against 5 to 6 gives x0 =
    // 5, x1 = 2, hence width 0 at 5.
    return fromEdges(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

eng::Rect EncapsulatePoint(eng::Rect r, eng::Vec2 p) {
    return fromEdges(std::min(r.x, p.x), std::min(r.y, p.y), std::max(r.x + r.w, p.x),
                     std::max(r.y + r.h, p.y));
}

namespace {
eng::Rect resized(const eng::Rect& r, float w, float h) {
    const eng::Vec2 c = Center(r);
    return {c.x - w / 2, c.y - h / 2, w, h};
}
}  // namespace

// Growth is split between both sides: x 3 and width 4 with a minimum of 6 become x 2 and width 6.
eng::Rect Max(eng::Rect r, eng::Vec2 minSize) {
    return resized(r, std::max(r.w, minSize.x), std::max(r.h, minSize.y));
}

eng::Rect Min(eng::Rect r, eng::Vec2 maxSize) {
    return resized(r, std::min(r.w, maxSize.x), std::min(r.h, maxSize.y));
}

eng::Rect ScaleAroundCenter(eng::Rect r, float s) {
    return ScaleAroundCenter(r, {s, s});
}

eng::Rect ScaleAroundCenter(eng::Rect r, eng::Vec2 s) {
    return resized(r, r.w * s.x, r.h * s.y);
}

eng::Rect AroundPoint(eng::Vec2 p, float padding) {
    return AroundPoint(p, {padding, padding});
}

eng::Rect AroundPoint(eng::Vec2 p, eng::Vec2 pad) {
    return fromEdges(p.x - pad.x, p.y - pad.y, p.x + pad.x, p.y + pad.y);
}

eng::Rect Lerp(const eng::Rect& a, const eng::Rect& b, float t) {
    t = clamp01(t);
    auto l = [t](float x, float y) { return x + (y - x) * t; };
    return {l(a.x, b.x), l(a.y, b.y), l(a.w, b.w), l(a.h, b.h)};
}

eng::Vec2 NormalizedToPointUnclamped(const eng::Rect& r, eng::Vec2 n) {
    return {r.x + n.x * r.w, r.y + n.y * r.h};
}

eng::Rect GetNormalizedPartUnclamped(const eng::Rect& r, const eng::Rect& part) {
    const eng::Vec2 a = NormalizedToPointUnclamped(r, {part.x, part.y});
    const eng::Vec2 b = NormalizedToPointUnclamped(r, {part.x + part.w, part.y + part.h});
    return fromEdges(a.x, a.y, b.x, b.y);
}

eng::Rect GetNormalizedPart(const eng::Rect& r, const eng::Rect& part) {
    // Edges are clamped, not the size, so a part hanging outside is cut: x -0.5 with width 1
    // becomes 0 to 0.5, half as wide.
    const float x0 = clamp01(part.x), y0 = clamp01(part.y);
    const float x1 = clamp01(part.x + part.w), y1 = clamp01(part.y + part.h);
    return GetNormalizedPartUnclamped(r, fromEdges(x0, y0, x1, y1));
}

eng::Rect Offset(eng::Rect r, eng::Vec2 v) {
    return {r.x + v.x, r.y + v.y, r.w, r.h};
}

}  // namespace kc::RectUtils
