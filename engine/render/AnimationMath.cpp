/*
 * Blending and conversion helpers for keyed poses, with no state of their own. The blend parameter
 * is not clamped, so callers keep t between 0 and 1.
 */
#include "engine/render/AnimationMath.h"

#include <cmath>

Vector3 Lerp(const Vector3& a, const Vector3& b, float t)
{
    return { a.x * (1.0f - t) + b.x * t, a.y * (1.0f - t) + b.y * t, a.z * (1.0f - t) + b.z * t };
}

Color Lerp(const Color& a, const Color& b, float t)
{
    return { a.r * (1.0f - t) + b.r * t, a.g * (1.0f - t) + b.g * t, a.b * (1.0f - t) + b.b * t,
        a.a * (1.0f - t) + b.a * t };
}

Quaternion Slerp(const Quaternion& a, Quaternion b, float t)
{
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Both signs of a quaternion give the same rotation, so negating b only picks the shorter arc.
    if (d < 0.0f) {
        d = -d;
        b = { -b.x, -b.y, -b.z, -b.w };
    }
    float w0 = 1.0f - t;
    float w1 = t;
    // Near d = 1 the sine divisor goes to zero. A dot product rounded just above 1 also skips acos
    // here.
    if (1.0f - d > 0.000001f) {
        const float theta = std::acos(d);
        const float s = std::sin(theta);
        // At d = 0 and t = 0.5, theta is a right angle and both weights are 0.7071.
        w0 = std::sin((1.0f - t) * theta) / s;
        w1 = std::sin(t * theta) / s;
    }
    return { w0 * a.x + w1 * b.x, w0 * a.y + w1 * b.y, w0 * a.z + w1 * b.z, w0 * a.w + w1 * b.w };
}

Matrix4 QuaternionToMatrix(const Quaternion& q)
{
    // Dividing by the squared length cancels any scale: (0, 0, 0, 2) gives s = 0.5 and the
    // identity.
    const float length2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // A zero quaternion has no rotation to give: the identity rather than a division by zero.
    const float s = length2 > 0.0f ? 2.0f / length2 : 0.0f;
    Matrix4 m;
    m(0, 0) = 1.0f - s * (q.y * q.y + q.z * q.z);
    m(0, 1) = s * (q.x * q.y - q.w * q.z);
    m(0, 2) = s * (q.x * q.z + q.w * q.y);
    m(1, 0) = s * (q.x * q.y + q.w * q.z);
    m(1, 1) = 1.0f - s * (q.x * q.x + q.z * q.z);
    m(1, 2) = s * (q.y * q.z - q.w * q.x);
    m(2, 0) = s * (q.x * q.z - q.w * q.y);
    m(2, 1) = s * (q.y * q.z + q.w * q.x);
    m(2, 2) = 1.0f - s * (q.x * q.x + q.y * q.y);
    return m;
}
