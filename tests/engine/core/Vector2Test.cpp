/*
 * Checks that the Vector2 comparisons need the relation to hold on x and y at once, so two vectors
 * can be unordered and "not less" does not imply "greater or equal".
 */
#include "engine/core/Vector2.h"

#include <gtest/gtest.h>

TEST(Vector2Test, ComparisonsMustHoldOnBothAxes)
{
    struct Case {
        Vector2 a;
        Vector2 b;
        bool less;
        bool lessOrEqual;
        bool greaterOrEqual;
    };
    const Case cases[] = {
        { { 1, 1 }, { 2, 2 }, true, true, false }, { { 2, 2 }, { 1, 1 }, false, false, true },
        { { 1, 1 }, { 1, 1 }, false, true, true }, { { 1, 2 }, { 1, 3 }, false, true, false }, // equal on x only
        { { 1, 3 }, { 2, 2 }, false, false, false }, // less on x, greater on y
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.a.x << ", " << c.a.y << ") vs (" << c.b.x << ", " << c.b.y << ")");
        EXPECT_EQ(c.less, c.a.IsLessThan(c.b));
        EXPECT_EQ(c.lessOrEqual, c.a.IsLessOrEqual(c.b));
        EXPECT_EQ(c.greaterOrEqual, c.a.IsGreaterOrEqual(c.b));
    }
}

TEST(Vector2Test, PointInRectangleIncludesTheEdges)
{
    const Vector2 lo { 10, 20 };
    const Vector2 hi { 30, 40 };
    // The two comparisons together describe a closed rectangle: the corner (10, 40) is inside,
    // while an x of 9.99 is enough to be outside although y fits.
    auto inside = [&](Vector2 p) { return lo.IsLessOrEqual(p) && hi.IsGreaterOrEqual(p); };
    EXPECT_TRUE(inside({ 20, 30 }));
    EXPECT_TRUE(inside({ 10, 40 }));
    EXPECT_FALSE(inside({ 9.99f, 30 }));
    EXPECT_FALSE(inside({ 20, 40.01f }));
}
