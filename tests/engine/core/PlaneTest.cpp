/*
 * Checks that a plane is normalised when it is set, and that distances measured from it are
 * signed.
 */
#include "engine/core/Plane.h"

#include <gtest/gtest.h>

TEST(PlaneTest, SetNormalisesAllFourValuesUnlessNormalIsTooShort)
{
    struct Case {
        float in[4];
        float out[4];
    };
    // The normal (3, 0, -4) has length 5, and dividing d by it too turns 10 into 2 and keeps the
    // plane in place. A normal near zero length leaves all four values untouched.
    const Case cases[] = {
        { { 0, 0, 2, 4 }, { 0, 0, 1, 2 } },
        { { 3, 0, -4, 10 }, { 0.6f, 0, -0.8f, 2 } },
        { { 0, 0, 1, -7 }, { 0, 0, 1, -7 } },
        { { 0, 0, 0.000001f, 5 }, { 0, 0, 0.000001f, 5 } },
        { { 0, 0, 0, 1 }, { 0, 0, 0, 1 } },
    };
    for (const Case& c : cases) {
        Plane p;
        p.Set(c.in[0], c.in[1], c.in[2], c.in[3]);
        SCOPED_TRACE(testing::Message() << c.in[0] << " " << c.in[1] << " " << c.in[2] << " " << c.in[3]);
        EXPECT_FLOAT_EQ(c.out[0], p.a);
        EXPECT_FLOAT_EQ(c.out[1], p.b);
        EXPECT_FLOAT_EQ(c.out[2], p.c);
        EXPECT_FLOAT_EQ(c.out[3], p.d);
    }
}

TEST(PlaneTest, DistanceIsSignedAlongTheNormal)
{
    Plane p;
    // Stored as (0, 0, 1, -2), so a point at z = 5 is at 5 - 2 = 3 and the origin at -2.
    p.Set(0, 0, 2, -4); // z = 2, facing +z
    EXPECT_FLOAT_EQ(3.0f, p.Distance(10, -10, 5));
    EXPECT_FLOAT_EQ(-2.0f, p.Distance(0, 0, 0));
    EXPECT_FLOAT_EQ(0.0f, p.Distance(1, 1, 2));
}
