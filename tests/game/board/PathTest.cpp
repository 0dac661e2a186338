/*
 * Checks Path, a polyline that is built from points, lines, curves or parts of other paths and
 * then walked by distance. Advance moves the walker along the segments, stops it at the last
 * point, and updates the heading, the current segment, the recorded trail and the markers. The
 * later tests cover building: curve subdivision, reversing, joining and cutting out tails and
 * sections. Expected values are mostly worked out on one small zigzag, whose vertices lie at
 * distances 0, 10, 20 and 30.
 */
#include "game/board/Path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Tolerance for coordinates and headings, which carry rounding from lengths and angles.
constexpr float kNear = 1e-4f;

void ExpectPoint(const Vector3& actual, float x, float y)
{
    // Compares x and y only; the tests stay in the plane z = 0.
    EXPECT_NEAR(actual.x, x, kNear);
    EXPECT_NEAR(actual.y, y, kNear);
}

// An L-shaped walk: 10 right, 10 up, 10 right (length 30, four vertices).
Path Zigzag(PathTrail trail = PathTrail::Off)
{
    // The trail is off unless asked for, so most tests run without recording.
    Path path(trail);
    path.AddPoint({ 0, 0, 0 });
    path.AddPoint({ 10, 0, 0 });
    path.AddPoint({ 10, 10, 0 });
    path.AddPoint({ 20, 10, 0 });
    return path;
}

std::vector<Vector3> Points(const Path& path)
{
    return path.GetPoints();
}

} // namespace

TEST(PathTest, StraightPathIsWalkedByArcLengthAndFinishesAtItsEnd)
{
    Path path;
    path.AddLine({ 0, 0, 0 }, { 10, 0, 0 });
    EXPECT_FLOAT_EQ(path.GetLength(), 10.0f);

    // The third step of 4 would reach 12. It is cut off at the end, so the walker stands at 10 and
    // the travelled distance also reads 10.
    const float expected[] = { 4.0f, 8.0f, 10.0f };
    for (int step = 0; step < 3; ++step) {
        EXPECT_FALSE(path.IsFinished());
        path.Advance(4.0f);
        ExpectPoint(path.GetCurrentPoint(), expected[step], 0.0f);
        EXPECT_NEAR(path.GetHeading(), 0.0f, kNear);
    }
    EXPECT_TRUE(path.IsFinished());
    EXPECT_FLOAT_EQ(path.GetTravelled(), 10.0f);
}

TEST(PathTest, AdvanceByZeroKeepsThePlaceAndSetsTheHeadingOfNoMovement)
{
    Path path;
    path.AddLine({ 0, 0, 0 }, { 0, 10, 0 });
    path.Advance(3.0f);
    // Moving along +y gives a quarter turn, so angles are measured from the x axis.
    EXPECT_NEAR(path.GetHeading(), std::numbers::pi_v<float> / 2, kNear);

    Path flat;
    flat.AddLine({ 0, 0, 0 }, { 10, 0, 0 });
    flat.Advance(3.0f);
    EXPECT_NEAR(flat.GetHeading(), 0.0f, kNear);
    // A step of 0 has no direction, and the heading becomes a quarter turn even though this path
    // runs along x. Code that steps by 0 must not expect the old heading to remain.
    flat.Advance(0.0f);
    ExpectPoint(flat.GetCurrentPoint(), 3.0f, 0.0f);
    EXPECT_EQ(flat.GetCurrentSegment(), 0);
    EXPECT_NEAR(flat.GetHeading(), std::numbers::pi_v<float> / 2, kNear);
    EXPECT_FALSE(flat.IsFinished());
}

// Steps that stay on a segment, cross one vertex and cross two at once, measured along the
// polyline rather than straight across the corners.
TEST(PathTest, OneStepCrossesAnyNumberOfVerticesAndLandsOnTheRightSegment)
{
    struct Step {
        float distance;
        std::int32_t segment;
        float x;
        float y;
    };
    // The distances add up: 4, then 13, which is 3 into segment 1, then 28, which is 8 into
    // segment 2.
    const Step steps[] = {
        { 4.0f, 0, 4.0f, 0.0f },
        { 9.0f, 1, 10.0f, 3.0f },
        { 15.0f, 2, 18.0f, 10.0f },
    };
    Path path = Zigzag();
    for (const Step& step : steps) {
        path.Advance(step.distance);
        EXPECT_EQ(path.GetCurrentSegment(), step.segment) << step.distance;
        ExpectPoint(path.GetCurrentPoint(), step.x, step.y);
        EXPECT_FALSE(path.IsFinished());
    }
    // Far more than the 2 units left: the walker stops on the last vertex and has travelled the
    // length of 30, not 128.
    path.Advance(100.0f);
    EXPECT_TRUE(path.IsFinished());
    ExpectPoint(path.GetCurrentPoint(), 20.0f, 10.0f);
    EXPECT_FLOAT_EQ(path.GetTravelled(), 30.0f);

    // From (0, 0) across (10, 0) and (10, 10) to (12, 10) in one step.
    Path once = Zigzag();
    once.Advance(22.0f);
    EXPECT_EQ(once.GetCurrentSegment(), 2);
    ExpectPoint(once.GetCurrentPoint(), 12.0f, 10.0f);
}

// The walker keeps what it measured of its segment; a path extended or copied part-way must
// walk on exactly as one built whole.
TEST(PathTest, PathExtendedOrCopiedPartWayWalksOnAsOneBuiltWhole)
{
    Path whole = Zigzag();
    whole.AddPoint({ 20, 30, 0 });
    Path extended = Zigzag();
    // The running totals are 3, 7, 16, 16.5, 23.5, 35.5, 41.5 and 50.5 on a path of length 50, so
    // the last step finishes it.
    const float steps[] = { 3.0f, 4.0f, 9.0f, 0.5f, 7.0f, 12.0f, 6.0f, 9.0f };
    std::vector<Path> copies;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        // The extra point is added with the walker at 7, still on the first segment.
        if (i == 2)
            extended.AddPoint({ 20, 30, 0 });
        // The copy is taken at 16, in the middle of segment 1, and must carry the walker's place
        // with it.
        if (i == 3)
            copies.push_back(extended);
        whole.Advance(steps[i]);
        extended.Advance(steps[i]);
        for (Path& copy : copies)
            copy.Advance(steps[i]);
        // Before the copy exists, the extended path simply stands in for it. The values are
        // compared for exact equality, so walking on must repeat the same arithmetic and not just
        // come close.
        for (const Path* path : { &extended, copies.empty() ? &extended : &copies.front() }) {
            EXPECT_EQ(path->GetCurrentPoint().x, whole.GetCurrentPoint().x) << "step " << i;
            EXPECT_EQ(path->GetCurrentPoint().y, whole.GetCurrentPoint().y) << "step " << i;
            EXPECT_EQ(path->GetHeading(), whole.GetHeading()) << "step " << i;
            EXPECT_EQ(path->GetCurrentSegment(), whole.GetCurrentSegment()) << "step " << i;
        }
    }
    EXPECT_TRUE(whole.IsFinished());
    EXPECT_TRUE(copies.front().IsFinished());
    ExpectPoint(extended.GetCurrentPoint(), 20.0f, 30.0f);
}

TEST(PathTest, TrailHoldsTheCrossedVerticesAndTheNewPointOfTheLastStepOnly)
{
    Path path = Zigzag(PathTrail::Record);
    path.Advance(2.0f);
    ASSERT_EQ(path.GetTrail().size(), 1u);
    ExpectPoint(path.GetTrail()[0], 2.0f, 0.0f);

    // From 2 to 22 the step crosses the vertices at 10 and 20, so the trail holds both corners and
    // then the new place.
    path.Advance(20.0f);
    const std::vector<Vector3>& trail = path.GetTrail();
    ASSERT_EQ(trail.size(), 3u);
    ExpectPoint(trail[0], 10.0f, 0.0f);
    ExpectPoint(trail[1], 10.0f, 10.0f);
    ExpectPoint(trail[2], 12.0f, 10.0f);

    // The trail is replaced with each step, not added to: after this short step a single point is
    // left.
    path.Advance(1.0f);
    ASSERT_EQ(path.GetTrail().size(), 1u);
    ExpectPoint(path.GetTrail()[0], 13.0f, 10.0f);

    Path silent = Zigzag();
    // This step reaches the second corner, yet nothing is recorded without PathTrail::Record.
    silent.Advance(20.0f);
    EXPECT_TRUE(silent.GetTrail().empty());
}

TEST(PathTest, MarkersFindTheirSegmentAndArePassedOnceTheWalkerIsBeyondThem)
{
    Path path = Zigzag();
    path.AddMarker({ 10, 10, 0 }); // a vertex: its own index
    path.AddMarker({ 5, 0, 0 });   // inside segment 0
    path.AddMarker({ 10, 5, 0 });  // inside segment 1
    path.AddMarker({ 50, 50, 0 }); // off the path
    // A reference to the path's own list, so the checks below see the passed flags change as the
    // walker moves. Markers stay in the order in which they were added.
    const std::vector<PathMarker>& markers = path.GetMarkers();
    ASSERT_EQ(markers.size(), 4u);
    // A marker on a vertex belongs to the segment that starts there: (10, 10) gives 2 and not 1.
    EXPECT_EQ(markers[0].segment, 2);
    EXPECT_EQ(markers[1].segment, 0);
    EXPECT_EQ(markers[2].segment, 1);
    EXPECT_EQ(markers[3].segment, -1);
    // A marker that lies on no segment counts as passed from the start, so nothing waits for it.
    EXPECT_TRUE(markers[3].passed);
    EXPECT_FALSE(markers[0].passed);

    // The walker stands at 4, 5, 14, 15 and 20 in turn, and the markers lie at 5, 15 and 20.
    // Reaching the exact place is enough to pass one; being 1 unit short is not.
    path.Advance(4.0f);
    EXPECT_FALSE(markers[1].passed);
    path.Advance(1.0f);
    EXPECT_TRUE(markers[1].passed);
    EXPECT_FALSE(markers[2].passed);
    path.Advance(9.0f);
    EXPECT_FALSE(markers[2].passed);
    path.Advance(1.0f);
    EXPECT_TRUE(markers[2].passed);
    EXPECT_FALSE(markers[0].passed);
    path.Advance(5.0f);
    EXPECT_TRUE(markers[0].passed);
}

TEST(PathTest, MarkerAtTheEndIsPassedWhenTheWalkFinishes)
{
    Path path = Zigzag();
    path.AddMarker({ 20, 10, 0 });
    // The last vertex has index 3, but the last segment is 2, so no segment begins at this marker.
    // It is passed by finishing the walk: at 29 it is still open, and the next step ends the path.
    EXPECT_EQ(path.GetMarkers()[0].segment, 3);
    path.Advance(29.0f);
    EXPECT_FALSE(path.GetMarkers()[0].passed);
    path.Advance(5.0f);
    EXPECT_TRUE(path.IsFinished());
    EXPECT_TRUE(path.GetMarkers()[0].passed);
}

TEST(PathTest, CurvesAddTheirStepCountPlusTheEndPoint)
{
    const Vector3 p0 { 0, 0, 0 };
    const Vector3 p1 { 10, 20, 0 };
    const Vector3 p2 { 20, 20, 0 };
    const Vector3 p3 { 30, 0, 0 };
    // Zero steps is allowed and gives the end point alone. The quadratic curve keeps its three
    // control points for later use, the cubic one keeps none.
    for (unsigned n : { 0u, 1u, 8u, 30u }) {
        Path quadratic;
        quadratic.AddQuadraticCurve(p0, p1, p2, n);
        ASSERT_EQ(quadratic.GetPointCount(), n + 1) << n;
        ExpectPoint(quadratic.GetPoints().back(), 20.0f, 20.0f);
        EXPECT_EQ(quadratic.GetControlPoints().size(), 3u);

        Path cubic;
        cubic.AddCubicCurve(p0, p1, p2, p3, n);
        ASSERT_EQ(cubic.GetPointCount(), n + 1) << n;
        ExpectPoint(cubic.GetPoints().back(), 30.0f, 0.0f);
        EXPECT_TRUE(cubic.GetControlPoints().empty());
    }

    Path quadratic;
    // Two steps put the middle point at index 1: x is (0 + 20 + 20) / 4 = 10 and y is (0 + 40 +
    // 20) / 4 = 15.
    quadratic.AddQuadraticCurve(p0, p1, p2, 2);
    // t = 1/2: (p0 + 2 p1 + p2) / 4.
    ExpectPoint(quadratic.GetPoints()[1], 10.0f, 15.0f);
}

TEST(PathTest, AdaptiveCubicAddsOnlyTheMidpointOfAStraightCurve)
{
    Path line;
    // The whole curve is flat at the first look, so it is not divided: start, midpoint and end.
    // The control points are evenly spaced, which puts the midpoint at x = 15.
    line.AddCubicAdaptive({ 0, 0, 0 }, { 10, 0, 0 }, { 20, 0, 0 }, { 30, 0, 0 }, 2.5f, 3.0f);
    ASSERT_EQ(line.GetPointCount(), 3u);
    ExpectPoint(line.GetPoints()[1], 15.0f, 0.0f);
    EXPECT_FLOAT_EQ(line.GetLength(), 30.0f);

    Path curve;
    curve.AddCubicAdaptive({ 0, 0, 0 }, { 0, 40, 0 }, { 60, 40, 0 }, { 60, 0, 0 }, 2.5f, 3.0f);
    EXPECT_GT(curve.GetPointCount(), 3u);
    ExpectPoint(curve.GetPoints().front(), 0.0f, 0.0f);
    ExpectPoint(curve.GetPoints().back(), 60.0f, 0.0f);
    // Close to the true arc: longer than the chord, shorter than the control polygon.
    EXPECT_GT(curve.GetLength(), 60.0f);
    // The control polygon measures 40 + 60 + 40 = 140 and the chord 60; a curve lies between the
    // two.
    EXPECT_LT(curve.GetLength(), 140.0f);
}

// Control points from a damaged level, or a tolerance of 0, never make a piece flat; the
// subdivision must still end.
TEST(PathTest, AdaptiveCubicWithBadInputEndsAtItsDepthLimit)
{
    // Comparisons with NaN are false, so a flatness check on such input may not succeed at any
    // depth. Only the depth limit ends the division then.
    const float nan = std::nanf("");
    const float huge = 1e30f;
    Path bad;
    bad.AddCubicAdaptive({ 0, 0, 0 }, { nan, 0, 0 }, { huge, -huge, 0 }, { 60, 0, 0 }, 2.5f, 3.0f);
    EXPECT_GT(bad.GetPointCount(), 2u);
    EXPECT_LE(bad.GetPointCount(), 2u + 4096u);

    Path exacting;
    exacting.AddCubicAdaptive({ 0, 0, 0 }, { 0, 40, 0 }, { 60, 40, 0 }, { 60, 0, 0 }, 0.0f, 3.0f);
    // With tolerance 0 this curve is divided down to the limit everywhere, which gives the largest
    // count: the two ends and 4096 points between them.
    EXPECT_EQ(exacting.GetPointCount(), 2u + 4096u);
}

TEST(PathTest, ReversedCopyKeepsTheLengthAndReversesThePoints)
{
    const Path forward = Zigzag();
    Path reverse;
    reverse.CopyReversed(forward);
    EXPECT_FLOAT_EQ(reverse.GetLength(), forward.GetLength());
    std::vector<Vector3> points = Points(forward);
    ASSERT_EQ(reverse.GetPointCount(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        ExpectPoint(reverse.GetPoints()[i], points[points.size() - 1 - i].x, points[points.size() - 1 - i].y);
    }
    // Starts at (20, 10): 10 units back to the corner (10, 10), then 2 down to (10, 8).
    reverse.Advance(12.0f);
    ExpectPoint(reverse.GetCurrentPoint(), 10.0f, 8.0f);
}

TEST(PathTest, AppendedPathsShareTheirJoiningPointOnce)
{
    Path first;
    first.AddLine({ 0, 0, 0 }, { 10, 0, 0 });
    Path second;
    second.AddLine({ 10, 0, 0 }, { 10, 5, 0 });

    Path joined;
    // Leaving out the last point of the first path means (10, 0) comes only from the second. Three
    // points remain and no segment of length zero lies between them.
    joined.AppendPath(first, PathEnd::WithoutLast);
    joined.AppendPath(second, PathEnd::WithLast);
    ASSERT_EQ(joined.GetPointCount(), 3u);
    EXPECT_FLOAT_EQ(joined.GetLength(), 15.0f);
    ExpectPoint(joined.GetPoints()[2], 10.0f, 5.0f);
}

TEST(PathTest, TailFromAPointStartsThereAndFollowsTheRest)
{
    const Path path = Zigzag();
    // With a null target the call just answers whether the point lies on the path. A point 0.3
    // beside a segment is accepted, one 3 away is not.
    EXPECT_TRUE(path.CopyTailFrom({ 10.3f, 4, 0 }, nullptr));
    EXPECT_FALSE(path.CopyTailFrom({ 5, 3, 0 }, nullptr));

    Path tail;
    ASSERT_TRUE(path.CopyTailFrom({ 10, 4, 0 }, &tail));
    ASSERT_EQ(tail.GetPointCount(), 3u);
    ExpectPoint(tail.GetPoints()[0], 10.0f, 4.0f);
    ExpectPoint(tail.GetPoints()[1], 10.0f, 10.0f);
    // 6 units up to the corner and 10 to the right. The point asked for becomes the first point of
    // the tail.
    EXPECT_FLOAT_EQ(tail.GetLength(), 16.0f);

    // The path's own vertex is not taken twice.
    Path fromVertex;
    ASSERT_TRUE(path.CopyTailFrom(path.GetPoints()[1], &fromVertex));
    EXPECT_EQ(fromVertex.GetPointCount(), 3u);

    Path single;
    single.AddPoint({ 1, 1, 0 });
    // A single point forms no segment, so even the point itself is not found on the path.
    EXPECT_FALSE(single.CopyTailFrom({ 1, 1, 0 }, nullptr));
}

TEST(PathTest, SectionsAreCutBetweenMarkersOrPointsOnTheSource)
{
    Path source = Zigzag();

    Path whole;
    // From and to are the same point here, and the section is then the whole source, not an empty
    // one.
    whole.AppendSection(source, { 0, 0, 0 }, { 0, 0, 0 });
    EXPECT_EQ(whole.GetPointCount(), 4u);
    EXPECT_FLOAT_EQ(whole.GetLength(), 30.0f);

    // Points inside segments 0 and 2: from, the vertices between, to.
    Path inner;
    inner.AppendSection(source, { 5, 0, 0 }, { 15, 10, 0 });
    ASSERT_EQ(inner.GetPointCount(), 4u);
    ExpectPoint(inner.GetPoints()[0], 5.0f, 0.0f);
    ExpectPoint(inner.GetPoints()[1], 10.0f, 0.0f);
    ExpectPoint(inner.GetPoints()[2], 10.0f, 10.0f);
    ExpectPoint(inner.GetPoints()[3], 15.0f, 10.0f);
    // 5 on the first segment, 10 on the second and 5 on the third.
    EXPECT_FLOAT_EQ(inner.GetLength(), 20.0f);

    // Markers on vertices 1 and 2 bound the section by themselves.
    source.AddMarker({ 10, 0, 0 });
    source.AddMarker({ 10, 10, 0 });
    Path marked;
    marked.AppendSection(source, { 10, 0, 0 }, { 10, 10, 0 });
    // Each bound is at once a marker and a vertex, but appears once in the result.
    ASSERT_EQ(marked.GetPointCount(), 2u);
    ExpectPoint(marked.GetPoints()[0], 10.0f, 0.0f);
    ExpectPoint(marked.GetPoints()[1], 10.0f, 10.0f);

    // Points off the source give the straight line between them.
    Path off;
    off.AppendSection(source, { 50, 50, 0 }, { 60, 50, 0 });
    EXPECT_EQ(off.GetPointCount(), 2u);
}

TEST(PathTest, PointNearSegmentTable)
{
    struct Case {
        Vector3 p;
        float r;
        bool near;
    };
    const Vector3 a { 0, 0, 0 };
    const Vector3 b { 10, 0, 0 };
    // The radius widens the segment sideways but not past its ends: 1 unit beyond an end fails
    // even with radius 5.
    const Case cases[] = {
        { { 0, 0, 0 }, 0.0f, true }, // an end point, whatever the radius
        { { 10, 0, 0 }, 0.0f, true },
        { { 5, 0.4f, 0 }, 0.5f, true }, // beside the middle
        { { 5, 0.6f, 0 }, 0.5f, false },
        { { -1, 0, 0 }, 5.0f, false }, // beyond an end
        { { 11, 0, 0 }, 5.0f, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPointNearSegment(c.p, a, b, c.r), c.near) << c.p.x << "," << c.p.y;
    }
    // A segment of length zero has no direction to measure beside, so a point that is not on it is
    // not near, whatever the radius allows.
    EXPECT_FALSE(IsPointNearSegment({ 1, 1, 0 }, a, a, 5.0f));
}

TEST(PathTest, EmptyPathFinishesAtOnce)
{
    Path path;
    // With no points to walk along, the first step finishes the path without reading one.
    path.Advance(1.0f);
    EXPECT_TRUE(path.IsFinished());
}
