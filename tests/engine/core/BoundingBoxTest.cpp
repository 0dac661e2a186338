/*
 * Checks a box that holds local corners and, apart from them, world corners with the centre, half
 * extents, size and radius that go with them. Points change the local corners at once; Set,
 * SetTransform and Update carry them over to the world side, so a test that adds points runs one
 * of these before it reads the derived values. Overlap and segment queries work on the world
 * corners, and an empty box has to answer no to both. Comparisons pass a tolerance of zero where
 * the numbers come out exact in float or are plain copies.
 */
#include "engine/core/BoundingBox.h"

#include "tests/engine/core/GeometryExpect.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// An empty box starts with inverted corners, minimum at +kFar and maximum at -kFar, so the first
// point added lowers the one and raises the other.
constexpr float kFar = 3.4028235e38f;

// Two units wide around the origin, so each face lies at 1 or -1 on its axis. The tests query it
// without placing it, which relies on the two-corner constructor filling in the world box as well.
BoundingBox UnitCube()
{
    return BoundingBox { { -1.0f, -1.0f, -1.0f }, { 1.0f, 1.0f, 1.0f } };
}

} // namespace

TEST(BoundingBoxTest, EmptyBoxTakesItsFirstPointAsBothCorners)
{
    BoundingBox box;
    EXPECT_TRUE(box.IsEmpty());
    ExpectVectorNear({ kFar, kFar, kFar }, box.GetLocalMin(), 0.0f);
    ExpectVectorNear({ -kFar, -kFar, -kFar }, box.GetLocalMax(), 0.0f);

    box.AddPoint({ 1.0f, 2.0f, 3.0f });
    EXPECT_FALSE(box.IsEmpty());
    ExpectVectorNear({ 1.0f, 2.0f, 3.0f }, box.GetLocalMin(), 0.0f);
    ExpectVectorNear({ 1.0f, 2.0f, 3.0f }, box.GetLocalMax(), 0.0f);

    // AddPoint leaves the derived values alone; setting the box to its own corners recomputes
    // them. A single point then gives a box of size and radius zero, centred on the point.
    box.Set(box.GetLocalMin(), box.GetLocalMax());
    ExpectVectorNear({ 0.0f, 0.0f, 0.0f }, box.GetSize(), 0.0f);
    EXPECT_EQ(0.0f, box.GetRadius());
    ExpectVectorNear({ 1.0f, 2.0f, 3.0f }, box.GetCenter(), 0.0f);
}

TEST(BoundingBoxTest, AddPointGrowsOnlyTheLocalCorners)
{
    BoundingBox box = UnitCube();
    // This point moves two corners in one call: x raises the maximum to 3 and z lowers the minimum
    // to -4, while y = -0.5 already lies inside. The next point raises just the y maximum, to 2.
    box.AddPoint({ 3.0f, -0.5f, -4.0f });
    box.AddPoint({ 0.0f, 2.0f, 0.0f });
    ExpectVectorNear({ -1.0f, -1.0f, -4.0f }, box.GetLocalMin(), 0.0f);
    ExpectVectorNear({ 3.0f, 2.0f, 1.0f }, box.GetLocalMax(), 0.0f);
    // The world box waits for the next recompute.
    ExpectVectorNear({ 1.0f, 1.0f, 1.0f }, box.GetWorldMax(), 0.0f);

    // Identity moves no coordinate, so the world corners that follow are the grown local ones,
    // brought up to date by the recompute.
    box.SetTransform(Matrix4::Identity);
    ExpectVectorNear({ -1.0f, -1.0f, -4.0f }, box.GetWorldMin(), 0.0f);
    ExpectVectorNear({ 3.0f, 2.0f, 1.0f }, box.GetWorldMax(), 0.0f);
}

TEST(BoundingBoxTest, SetDerivesCentreExtentsSizeAndRadius)
{
    BoundingBox box;
    Matrix4 moved;
    moved.MakeTranslation({ 5.0f, 0.0f, 0.0f });
    // Placed while still empty, so that the identity matrix expected further down shows Set
    // discarding a placement that was really there.
    box.SetTransform(moved);
    box.Set({ -1.0f, -1.0f, -1.0f }, { 1.0f, 1.0f, 1.0f });

    ExpectVectorNear({ 0.0f, 0.0f, 0.0f }, box.GetCenter(), 0.0f);
    ExpectVectorNear({ 1.0f, 1.0f, 1.0f }, box.GetHalfExtents(), 0.0f);
    ExpectVectorNear({ 2.0f, 2.0f, 2.0f }, box.GetSize(), 0.0f);
    EXPECT_FLOAT_EQ(std::sqrt(3.0f), box.GetRadius());
    // An untransformed recompute drops any earlier placement.
    ExpectMatrixNear(Matrix4::Identity, box.GetTransform(), 0.0f);

    // Off the origin, centre and extents can't be mixed up: x from 2 to 4 gives centre 3 and half
    // extent 1, y from 0 to 6 gives 3 and 3, z from -6 to -4 gives -5 and 1. The radius is the
    // length of the half extents, sqrt(1 + 9 + 1).
    const BoundingBox offCentre { { 2.0f, 0.0f, -6.0f }, { 4.0f, 6.0f, -4.0f } };
    ExpectVectorNear({ 3.0f, 3.0f, -5.0f }, offCentre.GetCenter(), 0.0f);
    ExpectVectorNear({ 1.0f, 3.0f, 1.0f }, offCentre.GetHalfExtents(), 0.0f);
    EXPECT_FLOAT_EQ(std::sqrt(11.0f), offCentre.GetRadius());
}

TEST(BoundingBoxTest, RotatedBoxGetsTheAxisAlignedBoxAroundIt)
{
    BoundingBox box = UnitCube();
    Matrix4 rotation;
    // An eighth of a turn brings the cube's upright edges onto the x and y axes, at distance
    // sqrt(1 + 1) from the centre. The enclosing box therefore widens to sqrt(2) in x and y and
    // keeps its 1 in z.
    rotation.RotateZ(std::numbers::pi_v<float> / 4.0f);
    box.SetTransform(rotation);

    const float r2 = std::numbers::sqrt2_v<float>;
    ExpectVectorNear({ -r2, -r2, -1.0f }, box.GetWorldMin());
    ExpectVectorNear({ r2, r2, 1.0f }, box.GetWorldMax());
    ExpectVectorNear({ 0.0f, 0.0f, 0.0f }, box.GetCenter());
    ExpectMatrixNear(rotation, box.GetTransform(), 0.0f);
    // The local box is untouched by placing it.
    ExpectVectorNear({ -1.0f, -1.0f, -1.0f }, box.GetLocalMin(), 0.0f);
}

TEST(BoundingBoxTest, TransformPlacesAndScalesTheWorldBox)
{
    BoundingBox box { { 0.0f, 0.0f, 0.0f }, { 1.0f, 2.0f, 3.0f } };
    Matrix4 m;
    // A negative scale swaps the corners; the world box is still ordered.
    m.MakeScaleTranslation({ 10.0f, 20.0f, 30.0f }, { -2.0f, 1.0f, 1.0f });
    // In x the local 0 goes to 0 * -2 + 10 = 10 and the local 1 to 8, so the world minimum comes
    // from the local maximum. Size and centre are those of the world box: 2 wide and centred on 9
    // in x.
    box.SetTransform(m);
    ExpectVectorNear({ 8.0f, 20.0f, 30.0f }, box.GetWorldMin(), 0.0f);
    ExpectVectorNear({ 10.0f, 22.0f, 33.0f }, box.GetWorldMax(), 0.0f);
    ExpectVectorNear({ 2.0f, 2.0f, 3.0f }, box.GetSize(), 0.0f);
    ExpectVectorNear({ 9.0f, 21.0f, 31.5f }, box.GetCenter(), 0.0f);
}

TEST(BoundingBoxTest, CopiesCarryEveryField)
{
    BoundingBox box { { 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 1.0f } };
    Matrix4 m;
    // Rotation and translation together make the local corners, the world corners and the matrix
    // differ from one another and from a new box, so a field left out of the copy shows up.
    m.RotateX(0.5f);
    m.Translate({ 1.0f, 2.0f, 3.0f });
    box.SetTransform(m);

    const BoundingBox constructed = box;
    BoundingBox assigned;
    assigned = box;
    // The braced list needs a single element type, hence the cast of the pointer to the non-const
    // copy.
    for (const BoundingBox* copy : { &constructed, static_cast<const BoundingBox*>(&assigned) }) {
        ExpectVectorNear(box.GetLocalMin(), copy->GetLocalMin(), 0.0f);
        ExpectVectorNear(box.GetLocalMax(), copy->GetLocalMax(), 0.0f);
        ExpectMatrixNear(box.GetTransform(), copy->GetTransform(), 0.0f);
        ExpectVectorNear(box.GetWorldMin(), copy->GetWorldMin(), 0.0f);
        ExpectVectorNear(box.GetWorldMax(), copy->GetWorldMax(), 0.0f);
        ExpectVectorNear(box.GetCenter(), copy->GetCenter(), 0.0f);
        ExpectVectorNear(box.GetHalfExtents(), copy->GetHalfExtents(), 0.0f);
        ExpectVectorNear(box.GetSize(), copy->GetSize(), 0.0f);
        EXPECT_EQ(box.GetRadius(), copy->GetRadius());
    }
}

TEST(BoundingBoxTest, IntersectsWhenWorldBoxesOverlapOrTouch)
{
    struct Case {
        const char* name;
        Vector3 min;
        Vector3 max;
        bool expected;
    };
    // The boxes are closed: a shared face or edge at 1 counts as overlap, and a gap of 0.001 does
    // not. A gap on one axis is enough to part them, as in the last case, where x and y overlap
    // but z starts at 2.
    const Case cases[] = {
        { "overlapping", { 0.5f, 0.5f, 0.5f }, { 2, 2, 2 }, true },
        { "inside", { -0.5f, -0.5f, -0.5f }, { 0.5f, 0.5f, 0.5f }, true },
        { "enclosing", { -5, -5, -5 }, { 5, 5, 5 }, true },
        { "sharing a face", { 1, -1, -1 }, { 3, 1, 1 }, true },
        { "sharing an edge", { 1, 1, -1 }, { 2, 2, 1 }, true },
        { "apart on x", { 1.001f, -1, -1 }, { 3, 1, 1 }, false },
        { "apart on y", { -1, -3, -1 }, { 1, -1.001f, 1 }, false },
        { "apart on z", { -1, -1, 1.001f }, { 1, 1, 3 }, false },
        { "overlapping on two axes only", { 0, 0, 2 }, { 1, 1, 3 }, false },
    };
    const BoundingBox cube = UnitCube();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoundingBox other { c.min, c.max };
        EXPECT_EQ(c.expected, cube.Intersects(other));
        // Overlap must not depend on which box is asked.
        EXPECT_EQ(c.expected, other.Intersects(cube));
    }
}

TEST(BoundingBoxTest, IntersectsSegmentMeetsOrTouchesTheWorldBox)
{
    struct Case {
        const char* name;
        // Start point followed by the offset to the end, not by the end point itself: from x = -5
        // an offset of 3.9 ends at -1.1, short of the cube, and 4 ends on its face at -1.
        float segment[6];
        bool expected;
    };
    // Both cases that need a cross axis keep x + y constant, at 2.5 and at 3, while the cube
    // reaches no further than 1 + 1 = 2. The two point cases have a zero offset, so the query has
    // to cope with a segment without direction.
    const Case cases[] = {
        { "straight through", { -5, 0, 0, 10, 0, 0 }, true },
        { "passing above", { -5, 2, 0, 10, 0, 0 }, false },
        { "touching a face", { -5, 1, 0, 10, 0, 0 }, true },
        { "reversed direction", { 5, 0.5f, 0.5f, -10, 0, 0 }, true },
        { "stopping short", { -5, 0, 0, 3.9f, 0, 0 }, false },
        { "ending on the face", { -5, 0, 0, 4, 0, 0 }, true },
        { "starting inside", { 0.5f, 0.5f, 0.5f, 10, 10, 10 }, true },
        { "diagonal through the centre", { -3, -3, -3, 6, 6, 6 }, true },
        // Every axis projection overlaps the box; only a cross axis separates.
        { "diagonal past a corner", { -0.5f, 3, 0, 3.5f, -3.5f, 0 }, false },
        { "skew past an edge", { 3, 0, -2, -3, 3, 4 }, false },
        { "point inside", { 0.2f, -0.3f, 0.9f, 0, 0, 0 }, true },
        { "point outside", { 0.2f, -0.3f, 1.1f, 0, 0, 0 }, false },
        { "pick ray down z", { 0.5f, -0.5f, -100, 0, 0, 200 }, true },
    };
    const BoundingBox cube = UnitCube();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, cube.IntersectsSegment(c.segment));
    }
}

TEST(BoundingBoxTest, IntersectsSegmentUsesThePlacedBox)
{
    BoundingBox box = UnitCube();
    Matrix4 moved;
    moved.MakeTranslation({ 10.0f, 0.0f, 0.0f });
    box.SetTransform(moved);
    // The placed cube spans x from 9 to 11. This segment runs through the local cube at x = 0 and
    // the next one through the placed cube at 10.5, so a query on the local corners would get both
    // answers wrong.
    const float throughOrigin[6] = { 0, -5, 0, 0, 10, 0 };
    const float throughPlaced[6] = { 10.5f, -5, 0, 0, 10, 0 };
    EXPECT_FALSE(box.IntersectsSegment(throughOrigin));
    EXPECT_TRUE(box.IntersectsSegment(throughPlaced));
}

// An empty box placed by a transform used to turn its inverted sentinel
// corners into a box around all of space, so a render object without vertices
// was hit by every pick ray and overlapped everything.
TEST(BoundingBoxTest, EmptyBoxPlacedWithTransformStaysEmpty)
{
    Matrix4 identity;
    Matrix4 rotated;
    rotated.RotateZ(0.7f);
    rotated.Translate({ 1.0f, 2.0f, 3.0f });
    const BoundingBox cube = UnitCube();
    const float segment[6] = { -5, 0, 0, 10, 0, 0 };
    for (const Matrix4& m : { identity, rotated }) {
        BoundingBox empty;
        empty.SetTransform(m);
        EXPECT_TRUE(empty.IsEmpty());
        // The placement is kept even though there is nothing to place.
        ExpectMatrixNear(m, empty.GetTransform(), 0.0f);
        EXPECT_FALSE(empty.Intersects(cube));
        EXPECT_FALSE(cube.Intersects(empty));
        EXPECT_FALSE(empty.IntersectsSegment(segment));
        // The sentinels sit at the limit of float, where a transform's sums can overflow to
        // infinity, and infinity minus infinity is NaN.
        EXPECT_FALSE(std::isnan(empty.GetWorldMin().x) || std::isnan(empty.GetWorldMax().x));
    }

    // The same holds for an empty box recomputed without a transform.
    BoundingBox unplaced;
    unplaced.Update(false);
    EXPECT_FALSE(unplaced.Intersects(cube));
    EXPECT_FALSE(unplaced.IntersectsSegment(segment));
}
