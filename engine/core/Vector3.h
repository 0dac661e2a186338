#pragma once

#include "engine/core/MathUtils.h"
#include "engine/core/Vector2.h"

#include <cmath>

class Vector3 final
{
public:
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_)
        : x(x_)
        , y(y_)
        , z(z_)
    {}
    // Board and screen positions are planar: they enter 3D with z = 0.
    constexpr Vector3(const Vector2& v)
        : x(v.x)
        , y(v.y)
    {}

    constexpr Vector3 operator+(const Vector3& v) const { return { x + v.x, y + v.y, z + v.z }; }
    constexpr Vector3 operator-(const Vector3& v) const { return { x - v.x, y - v.y, z - v.z }; }
    constexpr Vector3 operator*(float s) const { return { x * s, y * s, z * s }; }

    // Inline: paths, boxes and chips take these on every step of every frame.
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Scales to length 1. A vector shorter than kMathEpsilon has no usable
    // direction and is left exactly as it is.
    void Normalize()
    {
        const float length = Length();
        if (std::fabs(length) < kMathEpsilon)
            return;
        const float inverse = 1.0f / length;
        x *= inverse;
        y *= inverse;
        z *= inverse;
    }

    float x { 0.0f };
    float y { 0.0f };
    float z { 0.0f };
};
