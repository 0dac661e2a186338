#pragma once

#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"

// Quaternions are stored x, y, z, w.
struct Quaternion {
    float x { 0.0f };
    float y { 0.0f };
    float z { 0.0f };
    float w { 1.0f };
};

// a x (1 - t) + b x t, component by component.
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Color Lerp(const Color& a, const Color& b, float t);

// Takes the shorter way round (b is negated when the two point apart) and falls back to a
// linear blend when they are too close for the arc to be computed. Not renormalised, so the
// linear fallback can come out slightly short: the pose keys rely on that exact blend.
Quaternion Slerp(const Quaternion& a, Quaternion b, float t);

// Rotation rows of a unit or non-unit quaternion (s = 2 / |q|^2); the fourth row and column
// stay the identity's.
Matrix4 QuaternionToMatrix(const Quaternion& q);
