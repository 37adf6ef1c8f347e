// The line a tool slides along: the local x axis of an object. LinearRange converts between
// world points and positions on that line; LinearRangeLimits says where the line starts and
// ends. Both sit on the object they measure (the carrot) and keep no state.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace kc {

/// Linear positions are local x coordinates (the object's scale applies); linear directions
/// are the local x of a world direction, by rotation only.
class LinearRange : public eng::Component {
    KC_COMPONENT(LinearRange)
public:
    float WorldToLinearPos(eng::Vec3 worldPos) const;
    eng::Vec2 WorldToLocalPos(eng::Vec3 worldPos) const;
    eng::Vec3 LinearToWorldPos(float linearPos) const;
    float WorldToLinearDirection(eng::Vec3 worldDirection) const;
    eng::Vec2 LinearToWorldDirection(float linearDirection) const;
};

class LinearRangeLimits : public eng::Component {
    KC_COMPONENT(LinearRangeLimits)
public:
    float min = 0;  // linear position where the range starts
    float max = 1;  // linear position where it ends
    static void describe(eng::Fields<LinearRangeLimits>& f) {
        KC_FIELDS(f, min, max);
        f.check(
            "max", [](const LinearRangeLimits& l) { return l.max > l.min; }, "a number above min");
    }
};

}  // namespace kc
