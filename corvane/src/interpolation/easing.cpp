/*
 * Easing functions map progress t to eased progress. out_elastic pins t outside (0, 1) to its
 * ends; the other two do not clamp.
 */
#include <corvane/interpolation/easing.h>

#include <cmath>
#include <numbers>

namespace interpolation {

float sin::operator()(float t) const
{
    return std::sin(t * std::numbers::pi_v<float> * 0.5f);
}

float out_elastic::operator()(float t) const
{
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    const float angular = 2.0f * std::numbers::pi_v<float> / period;
    return 1.0f + std::exp2(-decay * t) * std::sin((t - period * 0.25f) * angular);
}

float quadratic_ease_in_out::operator()(float t) const
{
    // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
    if (t < 0.5f)
        return 2.0f * t * t;
    const float rest = 1.0f - t;
    return 1.0f - 2.0f * rest * rest;
}

} // namespace interpolation
