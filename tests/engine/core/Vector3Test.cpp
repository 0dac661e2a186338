/*
 * Checks Vector3 arithmetic, length and normalisation. The arithmetic operands and results are
 * exact in binary floating point and are compared with zero tolerance; normalised vectors are
 * allowed a deviation of 1e-6.
 */
#include "engine/core/Vector3.h"

#include "tests/engine/core/GeometryExpect.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(Vector3Test, ArithmeticIsComponentWise)
{
    const Vector3 a { 1.0f, 2.0f, 3.0f };
    const Vector3 b { 0.5f, -4.0f, 10.0f };
    ExpectVectorNear({ 1.5f, -2.0f, 13.0f }, a + b, 0.0f);
    ExpectVectorNear({ 0.5f, 6.0f, -7.0f }, a - b, 0.0f);
    ExpectVectorNear({ -2.0f, -4.0f, -6.0f }, a * -2.0f, 0.0f);
}

TEST(Vector3Test, PlanarVectorEntersWithZeroDepth)
{
    // Written as copy-initialisation, which compiles only while the conversion from Vector2 is
    // implicit.
    const Vector3 v = Vector2 { 7.0f, -3.0f };
    ExpectVectorNear({ 7.0f, -3.0f, 0.0f }, v, 0.0f);
}

TEST(Vector3Test, LengthIsEuclidean)
{
    EXPECT_FLOAT_EQ(5.0f, (Vector3 { 3.0f, 0.0f, 4.0f }).Length());
    EXPECT_FLOAT_EQ(std::sqrt(3.0f), (Vector3 { -1.0f, 1.0f, -1.0f }).Length());
    EXPECT_EQ(0.0f, Vector3 {}.Length());
}

TEST(Vector3Test, NormalizeScalesToUnitOrLeavesShortVectorsAlone)
{
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        { { 3.0f, 0.0f, 4.0f }, { 0.6f, 0.0f, 0.8f } },
        { { 0.0f, -2.0f, 0.0f }, { 0.0f, -1.0f, 0.0f } },
        // Below the tolerance the direction is meaningless: nothing changes.
        { { 0.0f, 0.0f, 0.000001f }, { 0.0f, 0.0f, 0.000001f } },
        { { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 0.0f } },
        // Just above the tolerance it is still normalised.
        { { 0.00002f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } },
    };
    for (const Case& c : cases) {
        Vector3 v = c.input;
        v.Normalize();
        SCOPED_TRACE(testing::Message() << "(" << c.input.x << ", " << c.input.y << ", " << c.input.z << ")");
        // The tolerance is as large as the z of the third row, yet it still tells the outcomes
        // apart: normalising that row would turn z into 1.
        ExpectVectorNear(c.expected, v, 1e-6f);
        // Dividing the zero vector by its own length would be 0/0, which is NaN.
        EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
    }
}
