/*
 * Places anchored rectangles inside their parents and works out which part of a unit square a
 * partial fill covers, as triangles and as a point test. Both fill functions clamp the amount and
 * measure angles from originAngle along the sweep in the same way; change them together, or the
 * drawn shape and the tested shape will differ.
 */
#include "engine/render/ui_geometry.h"

#include <algorithm>
#include <cmath>

namespace eng {

Rect RectAnchors::rectIn(const Rect& parent) const {
    Vec2 aMin{parent.x + anchorMin.x * parent.w, parent.y + anchorMin.y * parent.h};
    Vec2 aMax{parent.x + anchorMax.x * parent.w, parent.y + anchorMax.y * parent.h};
    // With both anchors at 0.5 in a 200 by 100 parent the span is zero and sizeDelta is the whole
    // size; with anchors 0 and 1, a delta of -20 gives 180 by 80.
    Vec2 size = aMax - aMin + sizeDelta;
    Vec2 ref = aMin + scaleEach(aMax - aMin, pivot);
    Vec2 lowerLeft = ref + anchoredPosition - scaleEach(size, pivot);
    return {lowerLeft.x, lowerLeft.y, size.x, size.y};
}

void RectAnchors::setOffsetMin(Vec2 v) {
    // Read before either field changes, since it depends on both. With pivot 0.5, size 100 and
    // position 0, setting the minimum to -30 gives size 80 and position 10, and the maximum stays
    // 50.
    Vec2 oMax = offsetMax();
    sizeDelta = oMax - v;
    anchoredPosition = v + scaleEach(sizeDelta, pivot);
}

void RectAnchors::setOffsetMax(Vec2 v) {
    Vec2 oMin = offsetMin();
    sizeDelta = v - oMin;
    anchoredPosition = oMin + scaleEach(sizeDelta, pivot);
}

namespace {

// Angle of the origin direction, counter-clockwise from +x.
float originAngle(FillOrigin360 o) {
    switch (o) {
        case FillOrigin360::Bottom:
            return -kPi / 2;
        case FillOrigin360::Right:
            return 0;
        case FillOrigin360::Top:
            return kPi / 2;
        case FillOrigin360::Left:
            return kPi;
    }
    return kPi / 2;
}

// Where the ray from the centre at `angle` leaves the unit square.
Vec2 squareEdgePoint(float angle) {
    float dx = std::cos(angle), dy = std::sin(angle);
    // Stretches the direction until its larger component reaches 0.5, the distance to an edge.
    // That component is at least about 0.707, so the divisor cannot be zero; 45 degrees gives (1,
    // 1).
    float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * t, 0.5f + dy * t};
}

}  // namespace

void fillTriangles(const FillSettings& fill, std::vector<Vec2>& out) {
    float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (!(amount > 0)) return;
    auto quad = [&](float x0, float y0, float x1, float y1) {
        out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
    };
    switch (fill.method) {
        case FillMethod::Horizontal:
            quad(0, 0, amount, 1);
            return;
        case FillMethod::Vertical:
            quad(0, 0, 1, amount);
            return;
        case FillMethod::Radial360:
            break;
    }
    if (amount >= 1) {
        quad(0, 0, 1, 1);
        return;
    }
    // A fan from the centre: the sweep from the origin direction, split at every corner of
    // the square it passes so each piece is a straight edge.
    const float dir = fill.clockwise ? -1.0f : 1.0f;
    const float start = originAngle(fill.origin);
    const float sweep = amount * 2 * kPi;
    std::vector<float> cuts{0};
    for (int k = 0; k < 4; ++k) {
        // Corners sit at 45 + 90k degrees; measure each one's distance along the sweep.
        float corner = kPi / 4 + k * kPi / 2;
        // Adding two full turns keeps the fmod argument positive, so the result lies in 0 to 360
        // degrees. From Top, clockwise, the 45-degree corner is 45 along and the 135-degree one
        // 315, so an amount of 0.25 is cut only at 45 and gives two triangles.
        float along = std::fmod((corner - start) * dir + 4 * kPi, 2 * kPi);
        if (along > 0 && along < sweep) cuts.push_back(along);
    }
    cuts.push_back(sweep);
    std::sort(cuts.begin(), cuts.end());
    const Vec2 centre{0.5f, 0.5f};
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        Vec2 p0 = squareEdgePoint(start + dir * cuts[i]);
        Vec2 p1 = squareEdgePoint(start + dir * cuts[i + 1]);
        // Keep triangles counter-clockwise whatever the sweep direction.
        if (fill.clockwise)
            out.insert(out.end(), {centre, p1, p0});
        else
            out.insert(out.end(), {centre, p0, p1});
    }
}

bool insideFill(const FillSettings& fill, Vec2 p) {
    float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (p.x < 0 || p.y < 0 || p.x > 1 || p.y > 1 || !(amount > 0)) return false;
    switch (fill.method) {
        case FillMethod::Horizontal:
            return p.x <= amount;
        case FillMethod::Vertical:
            return p.y <= amount;
        case FillMethod::Radial360:
            break;
    }
    if (amount >= 1) return true;
    float angle = std::atan2(p.y - 0.5f, p.x - 0.5f);
    const float dir = fill.clockwise ? -1.0f : 1.0f;
    // From Top, clockwise, the middle of the right edge is 90 degrees along: inside at amount 0.3
    // (108 degrees), outside at 0.2 (72).
    float along = std::fmod((angle - originAngle(fill.origin)) * dir + 4 * kPi, 2 * kPi);
    return along <= amount * 2 * kPi;
}

}  // namespace eng
