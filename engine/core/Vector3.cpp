/*
 * Computes a vector's Euclidean length and scales a vector to unit length, leaving near-zero
 * vectors untouched.
 */
#include "engine/core/Vector3.h"

#include "engine/core/MathUtils.h"

#include <cmath>

float Vector3::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

void Vector3::Normalize()
{
    const float length = Length();
    if (std::fabs(length) < kMathEpsilon)
        return;
    const float inverse = 1.0f / length;
    x *= inverse;
    y *= inverse;
    z *= inverse;
}
