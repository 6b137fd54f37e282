#pragma once

#include <corvane/export.h>

namespace interpolation {

// Easing functions: callable objects mapping the progress t in [0, 1] to a blend factor,
// 0 at t = 0 and 1 at t = 1. Getter/setter tweens pass progress slightly above 1 on their
// last step; each function's value there is stated with it.

// t. Above 1: t (the value passes the end a little).
struct CORVANE_API linear {
    float operator()(float t) const { return t; }
};

// Ease in, t². Above 1: t² (passes the end a little).
struct CORVANE_API quadratic {
    float operator()(float t) const { return t * t; }
};

// Ease in, t³. Above 1: t³ (passes the end a little).
struct CORVANE_API cubic {
    float operator()(float t) const { return t * t * t; }
};

// Ease out along a quarter sine, sin(t·π/2). Above 1: the sine goes on, just under 1.
struct CORVANE_API sin {
    float operator()(float t) const;
};

// Ease out with a decaying overshoot: 1 + 2^(-decay·t) · sin((t − period/4) · 2π/period).
// Settles: 1 for t ≥ 1, so a bounce ends on its end value.
struct CORVANE_API out_elastic {
    float period = 0.3f;
    float decay = 10.0f;
    float operator()(float t) const;
};

// Ease in over the first half (2t²), ease out over the second (1 − 2(1 − t)²). Above 1:
// the second half's formula, just under 1.
struct CORVANE_API quadratic_ease_in_out {
    float operator()(float t) const;
};

} // namespace interpolation
