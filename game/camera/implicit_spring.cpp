/*
 * Advances a position and velocity by one time step using the exact solution form of a damped
 * spring, with fast approximations for the exponential and the arctangent. The general step picks
 * one of three solutions by damping; the other steps assume critical damping and so need no
 * branch. Nothing is stored between calls.
 */
#include "game/camera/implicit_spring.h"

#include <cmath>

namespace kc::ImplicitSpring {

float copysign(float x, float y) {
    bool xPositive = x >= 0;
    bool yPositive = y >= 0;
    return xPositive == yPositive ? x : -x;
}

// The denominator is 1 at x = 0 and only grows for x >= 0, so the result stays between 0 and 1 and
// a long frame cannot make the spring blow up.
float fast_negexp(float x) {
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

// The polynomial works on 0 to 1; larger values are folded in through atan(z) = pi/2 - atan(1/z),
// and the sign is put back last.
float fast_atan(float x) {
    float z = std::fabs(x);
    float w = z > 1.0f ? 1.0f / z : z;
    float y = 0.7853982f * w - w * (w - 1.0f) * (0.2447f + 0.0663f * w);
    if (z > 1.0f) y = 1.5707964f - y;
    return copysign(y, x);
}

ImplicitSpringBodyState spring_damper_implicit(float x, float v, float x_goal, float v_goal,
                                               float s, float d, float dt, float eps) {
    // A moving goal shifts the point the spring settles around; eps keeps the division finite at
    // zero stiffness.
    float c = x_goal + d * v_goal / (s + eps);
    float y = d / 2.0f;
    // The sign of q selects the motion. With s = 100, d = 20 gives 0 (critical), d = 10 gives 75
    // (oscillates) and d = 30 gives -125 (creeps in without oscillating).
    float q = s - d * d / 4.0f;
    // Near zero the other two solutions would divide by almost nothing, so a band of eps is
    // treated as critical.
    if (std::fabs(q) < eps) {
        float j0 = x - c;
        float j1 = v + j0 * y;
        float e = fast_negexp(y * dt);
        return {c + j0 * e + dt * j1 * e, j1 * e - y * j0 * e - y * dt * j1 * e};
    }
    if (q > 0) {
        float w = std::sqrt(q);
        float j0 = x - c;
        float g = (v + j0 * y) / (eps - j0 * w);
        float p = fast_atan(g);
        float j = std::sqrt(j0 * j0 + (v + y * j0) * (v + y * j0) / (w * w + eps));
        // The arctangent covers only half a turn, so the amplitude takes the sign of the starting
        // offset.
        if (!(j0 > 0)) j = -j;
        float e = fast_negexp(y * dt);
        float a = w * dt + p;
        return {c + e * j * std::cos(a), -e * y * j * std::cos(a) - e * w * j * std::sin(a)};
    }
    if (q < 0) {
        float r = std::sqrt(d * d - 4.0f * s);
        float y0 = (d + r) / 2.0f;
        float y1 = (d - r) / 2.0f;
        // j0 and j1 are chosen so that at dt = 0 the sum of both decays gives x and their slopes
        // give v.
        float j1 = (c * y0 - x * y0 - v) / (y1 - y0);
        float j0 = x - j1 - c;
        float e0 = fast_negexp(y0 * dt);
        float e1 = fast_negexp(y1 * dt);
        return {c + j0 * e0 + j1 * e1, -y0 * j0 * e0 - y1 * j1 * e1};
    }
    return {x, v};  // q is not a number
}

// The stiffness is implied as damping squared over 4, and the shifted goal divides by it, so
// damping must not be 0.
ImplicitSpringBodyState critical_spring_damper_implicit(float x, float v, float x_goal,
                                                        float v_goal, float damping, float dt) {
    float c = x_goal + v_goal * damping / (damping * damping * 0.25f);
    float y = damping / 2.0f;
    float j0 = x - c;
    float j1 = v + j0 * y;
    float e = fast_negexp(y * dt);
    return {c + e * (j0 + j1 * dt), e * (v - y * j1 * dt)};
}

// With no goal velocity there is no division by damping; at damping 0 the body simply coasts at v.
ImplicitSpringBodyState simple_spring_damper_implicit(float x, float v, float x_goal, float damping,
                                                      float dt) {
    float y = damping / 2.0f;
    float j0 = x - x_goal;
    float j1 = v + j0 * y;
    float e = fast_negexp(y * dt);
    return {x_goal + e * (j0 + j1 * dt), e * (v - y * j1 * dt)};
}

ImplicitSpringBodyState decay_spring_damper_implicit(float x, float v, float, float damping,
                                                     float dt) {
    float y = damping / 2.0f;
    float j1 = v + x * y;
    float e = fast_negexp(y * dt);
    return {e * (x + j1 * dt), e * (v - y * j1 * dt)};
}

}  // namespace kc::ImplicitSpring
