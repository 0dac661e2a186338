#pragma once

#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"

#include <gtest/gtest.h>

// Component-wise comparisons for the geometry tests; the tolerance covers the
// rounding of sin/cos and of f32 products, nothing more.
inline constexpr float kGeometryTolerance = 1e-5f;

inline void ExpectVectorNear(const Vector3& expected, const Vector3& actual, float tolerance = kGeometryTolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

inline void ExpectMatrixNear(const Matrix4& expected, const Matrix4& actual, float tolerance = kGeometryTolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected.m[i], actual.m[i], tolerance) << "element " << i;
}

inline Vector3 Transformed(const Vector3& p, const Matrix4& m)
{
    Vector3 out;
    TransformPoint(out, p, m);
    return out;
}
