// One-dimensional spring-dampers advanced by a frame in closed form, so they stay stable at
// any frame length. Callers keep a state per animated axis and store each result back.
#pragma once

#include "engine/core/fields.h"

namespace kc {

struct ImplicitSpringBodyState {
    float x = 0;  // position
    float v = 0;  // velocity, per second
    static void describe(eng::Fields<ImplicitSpringBodyState>& f) { KC_FIELDS(f, x, v); }
};

namespace ImplicitSpring {
/// x with the sign of y (values >= 0, -0 included, count as positive).
float copysign(float x, float y);
/// A fast e^(-x) for x >= 0.
float fast_negexp(float x);
float fast_atan(float x);
/// The general step; callers pass eps = 1e-5.
ImplicitSpringBodyState spring_damper_implicit(float x, float v, float x_goal, float v_goal,
                                               float stiffness, float damping, float dt,
                                               float eps = 1e-5f);
ImplicitSpringBodyState critical_spring_damper_implicit(float x, float v, float x_goal,
                                                        float v_goal, float damping, float dt);
/// Critically damped towards a resting goal.
ImplicitSpringBodyState simple_spring_damper_implicit(float x, float v, float x_goal, float damping,
                                                      float dt);
/// Critically damped decay towards 0; targetV takes no part.
ImplicitSpringBodyState decay_spring_damper_implicit(float x, float v, float targetV, float damping,
                                                     float dt);
}  // namespace ImplicitSpring

}  // namespace kc
