/*
 * Scales a plane's coefficients to a unit normal.
 */
#include "engine/core/Plane.h"

#include "engine/core/MathUtils.h"

#include <cmath>

void Plane::Set(float a_, float b_, float c_, float d_)
{
    a = a_;
    b = b_;
    c = c_;
    d = d_;
    const float length = std::sqrt(a * a + b * b + c * c);
    if (std::fabs(length) < kMathEpsilon)
        return;
    a /= length;
    b /= length;
    c /= length;
    // d shrinks with the normal, so the plane stays put: (0, 0, 2, 4) becomes (0, 0, 1, 2).
    d /= length;
}
