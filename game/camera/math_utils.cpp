/*
 * Projects points onto lines, inverts interpolation and gathers tagged objects from a hierarchy.
 */
#include "game/camera/math_utils.h"

#include <algorithm>

namespace kc {

// Dividing by the length twice first normalises the direction, then turns a distance into a
// fraction. From (0,0) to (4,0), the point (6,3) gives 6 / 4 = 1.5.
float MathUtils::NearestPointOnLine(eng::Vec2 pA, eng::Vec2 pB, eng::Vec2 pnt) {
    eng::Vec2 d = pB - pA;
    float len = d.length();
    if (len == 0) return 0;  // a line of no length: its start
    return eng::dot(pnt - pA, d / len) / len;
}

float MathUtils::InverseLerpUnclamped(float a, float b, float value) {
    return a == b ? 0 : (value - a) / (b - a);
}

namespace {
void collect(eng::GameObject& o, const std::vector<std::string>& tags,
             std::vector<eng::GameObject*>& out) {
    for (auto& c : o.children()) collect(*c, tags, out);
    if (std::find(tags.begin(), tags.end(), o.tag()) != tags.end()) out.push_back(&o);
}
}  // namespace

std::vector<eng::GameObject*> TransformExtensions::FindChildrenByTag(
    eng::GameObject& obj, const std::vector<std::string>& tags) {
    std::vector<eng::GameObject*> out;
    collect(obj, tags, out);
    // Objects already being destroyed are still in the tree, so they are dropped here.
    std::erase_if(out, [](eng::GameObject* g) { return g->isDestroying(); });
    return out;
}

}  // namespace kc
