// Small geometry and range helpers of the tools and the grater.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace kc {

namespace MathUtils {
/// The unclamped parameter of pnt's projection on the line from pA (0) to pB (1).
float NearestPointOnLine(eng::Vec2 pA, eng::Vec2 pB, eng::Vec2 pnt);
/// (value - a) / (b - a), unclamped; 0 when a equals b.
float InverseLerpUnclamped(float a, float b, float value);
}  // namespace MathUtils

namespace TransformExtensions {
/// The object and its descendants whose tag is one of `tags`, descendants before their
/// parent, children in order.
std::vector<eng::GameObject*> FindChildrenByTag(eng::GameObject& obj,
                                                const std::vector<std::string>& tags);
}  // namespace TransformExtensions

}  // namespace kc
