/*
 * Checks the six planes that Build takes from a projection and a view matrix. Their normals point
 * inward, so a point is inside when its distance to each plane is zero or more. Identity matrices
 * fix the order and the signs of the planes, and a perspective camera then sorts points in world
 * space.
 */
#include "engine/core/Frustum.h"

#include "engine/core/Matrix4.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Side = Frustum::Side;

void ExpectPlane(const Plane& p, float a, float b, float c, float d)
{
    EXPECT_NEAR(a, p.a, 1e-6f);
    EXPECT_NEAR(b, p.b, 1e-6f);
    EXPECT_NEAR(c, p.c, 1e-6f);
    EXPECT_NEAR(d, p.d, 1e-6f);
}

// A left-handed perspective projection as the camera builds it: 90 degrees
// wide and high, near 1, far 100.
Matrix4 Perspective()
{
    const float n = 1.0f;
    const float f = 100.0f;
    Matrix4 m;
    // Depth z becomes (z * 100 - 100) / 99 and w becomes z, so after the division depth 1 gives 0
    // and depth 100 gives 1. The x and y scales of 1 that 90 degrees needs come from the default
    // matrix.
    m(2, 2) = f / (f - n);
    m(2, 3) = 1.0f;
    m(3, 2) = f * n / (n - f);
    m(3, 3) = 0.0f;
    return m;
}

} // namespace

TEST(FrustumTest, IdentityGivesTheClipCubeInPlaneOrder)
{
    Frustum frustum;
    frustum.Build(Matrix4::Identity, Matrix4::Identity);
    ExpectPlane(frustum.GetPlane(Side::Right), -1, 0, 0, 1); // x <= 1
    ExpectPlane(frustum.GetPlane(Side::Left), 1, 0, 0, 1);   // x >= -1
    ExpectPlane(frustum.GetPlane(Side::Bottom), 0, 1, 0, 1); // y >= -1
    ExpectPlane(frustum.GetPlane(Side::Top), 0, -1, 0, 1);   // y <= 1
    ExpectPlane(frustum.GetPlane(Side::Far), 0, 0, -1, 1);   // z <= 1
    ExpectPlane(frustum.GetPlane(Side::Near), 0, 0, 1, 1);   // z >= -1
    // Comparing addresses shows that both accessors give the same stored planes, with Right first
    // and Near last.
    EXPECT_EQ(&frustum.GetPlanes()[0], &frustum.GetPlane(Side::Right));
    EXPECT_EQ(&frustum.GetPlanes()[5], &frustum.GetPlane(Side::Near));
}

TEST(FrustumTest, PerspectiveCameraPlanesClassifyWorldPoints)
{
    // The camera stands at z = -10 looking along +z: the view moves the world
    // by +10 in z. Projection first, view second.
    Matrix4 view;
    view.MakeTranslation({ 0.0f, 0.0f, 10.0f });
    Frustum frustum;
    frustum.Build(Perspective(), view);

    for (const Plane& p : frustum.GetPlanes())
        EXPECT_NEAR(1.0f, std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c), 1e-5f);

    struct Case {
        float x, y, z;
        int outsideOf; // -1: inside every plane
    };
    // At z = 0 the depth is 10, and 90 degrees make the view reach 10 to each side: 9 is inside
    // and 12 outside. At z = 95 the depth is 105, past the far plane.
    const Case cases[] = {
        { 0, 0, 0, -1 },
        { 9, -9, 0, -1 },
        { 12, 0, 0, static_cast<int>(Side::Right) },
        { -12, 0, 0, static_cast<int>(Side::Left) },
        { 0, -12, 0, static_cast<int>(Side::Bottom) },
        { 0, 12, 0, static_cast<int>(Side::Top) },
        { 0, 0, 95, static_cast<int>(Side::Far) },
        { 0, 0, -9.8f, static_cast<int>(Side::Near) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ", " << c.z << ")");
        for (int i = 0; i < static_cast<int>(Frustum::kPlaneCount); ++i) {
            const bool inside = frustum.GetPlanes()[i].Distance(c.x, c.y, c.z) >= 0.0f;
            // A point marked outside must fail its own plane and pass the other five; -1 equals no
            // index, so such a point must pass them all.
            EXPECT_EQ(i != c.outsideOf, inside) << "plane " << i;
        }
    }
}
