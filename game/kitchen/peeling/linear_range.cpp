/*
 * Maps world points onto the object's local x axis and back, from its current transform on each
 * call, so a moving carrot needs no refresh.
 */
#include "game/kitchen/peeling/linear_range.h"

namespace kc {

float LinearRange::WorldToLinearPos(eng::Vec3 worldPos) const {
    return transform().inverseTransformPoint(worldPos).x;
}

eng::Vec2 LinearRange::WorldToLocalPos(eng::Vec3 worldPos) const {
    const eng::Vec3 p = transform().inverseTransformPoint(worldPos);
    return {p.x, p.y};
}

eng::Vec3 LinearRange::LinearToWorldPos(float linearPos) const {
    return transform().transformPoint({linearPos, 0, 0});
}

float LinearRange::WorldToLinearDirection(eng::Vec3 worldDirection) const {
    return (transform().rotation().inverse() * worldDirection).x;
}

eng::Vec2 LinearRange::LinearToWorldDirection(float linearDirection) const {
    // Scale is left out: at x scale 2, a direction of 3 keeps length 3.
    const eng::Vec3 d = transform().rotation() * eng::Vec3{linearDirection, 0, 0};
    return {d.x, d.y};
}

}  // namespace kc
