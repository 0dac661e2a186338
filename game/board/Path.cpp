/*
 * Builds polylines from points, lines, curves and pieces of other paths, and walks a point along
 * them by distance. The builders keep a running length beside the points, which Advance uses to
 * cap the distance travelled. Advance holds a current segment and an offset into it, carries a
 * long step over into the following segments, and then marks the markers it has gone by. Markers,
 * sections and the walker all number a segment by its start point, so an index found by one can be
 * used by the others.
 */
#include "game/board/Path.h"

#include "engine/core/MathUtils.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// Each level doubles the points a piece may add. Pieces of a well-formed curve are flat long
// before this; bad control points (huge or not finite) would otherwise recurse until the
// stack runs out.
constexpr int kMaxSubdivisionDepth = 12;

// Distance within which a point counts as lying on a segment for markers and sections.
constexpr float kOnSegmentRadius = 0.01f;
// Much looser than the marker radius: CopyTailFrom accepts a point up to half a unit off the line.
constexpr float kTailRadius = 0.5f;

float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Exact comparison with no tolerance; callers that can accept a near miss follow it with
// IsPointNearSegment.
bool SamePoint(const Vector3& a, const Vector3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

Vector3 Midpoint(const Vector3& a, const Vector3& b)
{
    return (a + b) * 0.5f;
}

bool IsOrigin(const Vector3& p)
{
    return p.x == 0.0f && p.y == 0.0f && p.z == 0.0f;
}

} // namespace

Path::Path(PathTrail trail)
    : m_record_trail(trail == PathTrail::Record)
{}

// The first point adds no length; each later one adds its distance from the point before it.
void Path::AddPoint(const Vector3& p)
{
    m_points.push_back(p);
    if (m_points.size() >= 2) {
        m_length += (p - m_points[m_points.size() - 2]).Length();
    }
}

void Path::AddLine(const Vector3& a, const Vector3& b)
{
    AddPoint(a);
    AddPoint(b);
}

// Weights the three points by u², 2ut and t². With n = 2 the samples are t = 0 and t = 0.5, the
// latter weighing them 0.25, 0.5 and 0.25. The end point is then added exactly as given, free of
// rounding; with n = 0 it is the only point added.
void Path::AddQuadraticCurve(const Vector3& p0, const Vector3& p1, const Vector3& p2, unsigned n)
{
    for (unsigned i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float u = 1.0f - t;
        AddPoint(p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t));
    }
    AddPoint(p2);
    m_control_points.push_back(p0);
    m_control_points.push_back(p1);
    m_control_points.push_back(p2);
}

// The cubic counterpart, with weights 1/8, 3/8, 3/8 and 1/8 at t = 0.5. Unlike the quadratic, it
// leaves the control points unrecorded.
void Path::AddCubicCurve(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, unsigned n)
{
    for (unsigned i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float u = 1.0f - t;
        AddPoint(p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t));
    }
    AddPoint(p3);
}

// SubdivideCubic adds interior points only, so both ends are added here. The result has at least
// three points, and at most 4098: one for each of 2^12 pieces at the depth limit, plus the ends.
void Path::AddCubicAdaptive(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
    const float& tolerance, const float& radius)
{
    AddPoint(p0);
    SubdivideCubic(p0, p1, p2, p3, tolerance, radius, 0);
    AddPoint(p3);
}

// Splits the curve at t = 0.5 by repeated midpoints. For x values 0, 0, 8, 8 the first midpoints
// are 0, 4, 8, the next 2 and 6, and the curve point is 4; the halves are then 0, 0, 2, 4 and 4,
// 6, 8, 8.
void Path::SubdivideCubic(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
    const float& tolerance, const float& radius, int depth)
{
    const Vector3 m01 = Midpoint(p0, p1);
    const Vector3 m12 = Midpoint(p1, p2);
    const Vector3 m23 = Midpoint(p2, p3);
    const Vector3 m012 = Midpoint(m01, m12);
    const Vector3 m123 = Midpoint(m12, m23);
    const Vector3 mid = Midpoint(m012, m123);

    const float flatness = std::fabs(FlatnessTerm(m012, m123, m12)) + std::fabs(FlatnessTerm(m12, m23, p2))
        + std::fabs(FlatnessTerm(m01, m12, p1));
    // A small flatness alone is not enough unless it is almost zero: both inner control points
    // must also lie near the segments joining their neighbours. With a tolerance of 0, or a
    // flatness that is not a number, the first comparison fails and only the depth limit ends the
    // recursion.
    const bool flat = tolerance > flatness
        && (flatness < kMathEpsilon
            || (IsPointNearSegment(p1, p0, p2, radius) && IsPointNearSegment(p2, p1, p3, radius)));
    if (flat || depth >= kMaxSubdivisionDepth) {
        AddPoint(mid);
        return;
    }
    // The first half must be finished before the second, or the points would be added out of order
    // along the curve.
    SubdivideCubic(p0, m01, m012, mid, tolerance, radius, depth + 1);
    SubdivideCubic(mid, m123, m23, p3, tolerance, radius, depth + 1);
}

// Reversal leaves the length unchanged, so it is copied rather than summed again. It replaces the
// present length, so this path must be empty beforehand.
void Path::CopyReversed(const Path& other)
{
    m_length = other.m_length;
    m_points.insert(m_points.end(), other.m_points.rbegin(), other.m_points.rend());
}

void Path::AppendPath(const Path& other, PathEnd end)
{
    assert(!other.m_points.empty());
    // Leaving out the last point avoids doubling a joint: A, B, C adds A and B, and the next piece
    // can begin at C. The assertion matters because the subtraction would wrap round for an empty
    // path.
    const std::size_t count = other.m_points.size() - (end == PathEnd::WithLast ? 0 : 1);
    // Fall paths are built from many appends: grow geometrically, never to the exact size.
    // With the room made first, `other` may be this path itself.
    if (m_points.size() + count > m_points.capacity())
        m_points.reserve(std::max(m_points.size() + count, 2 * m_points.capacity()));
    // As AddPoint would, in its order, with the sum held apart from the points meanwhile.
    float length = m_length;
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 p = other.m_points[i];
        if (!m_points.empty()) {
            length += (p - m_points.back()).Length();
        }
        m_points.push_back(p);
    }
    m_length = length;
}

// The first segment near p wins, even if a later one is closer. On x = 0, 10, 20 with p at x = 4,
// out receives 4, 10, 20.
bool Path::CopyTailFrom(const Vector3& p, Path* out) const
{
    assert(!m_points.empty());
    if (m_points.size() == 1) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
        if (!IsPointNearSegment(p, m_points[i], m_points[i + 1], kTailRadius)) {
            continue;
        }
        // Without an output path the call only answers whether p is near the path.
        if (out == nullptr) {
            return true;
        }
        // Passing the segment's own end point must not add it twice; an equal point that is
        // not that very element still begins the tail.
        if (&p != &m_points[i + 1]) {
            out->AddPoint(p);
        }
        for (std::size_t j = i + 1; j < m_points.size(); ++j) {
            out->AddPoint(m_points[j]);
        }
        return true;
    }
    return false;
}

void Path::AppendSection(const Path& source, const Vector3& from, const Vector3& to)
{
    if (IsOrigin(from) && IsOrigin(to)) {
        for (const Vector3& p : source.m_points) {
            AddPoint(p);
        }
        return;
    }

    // Indices of the first and last source points to copy; -1 means not found. A marker standing
    // on a vertex carries that vertex's index, so the copied range already includes it.
    std::int32_t start = -1;
    std::int32_t end = -1;
    bool startIsMarker = false;
    bool endIsMarker = false;
    for (const PathMarker& marker : source.m_markers) {
        if (SamePoint(marker.position, from)) {
            start = marker.segment;
            startIsMarker = true;
        }
        if (SamePoint(marker.position, to)) {
            end = marker.segment;
            endIsMarker = true;
        }
    }

    // Ends not settled by a marker are searched for on the segments. The start takes the segment's
    // far point and the end its near point, so only vertices between the two are copied. On x = 0,
    // 10, 20, 30, going from 5 to 25 gives start 1 and end 2, hence 5, 10, 20, 25.
    if (!(startIsMarker && endIsMarker)) {
        const std::size_t count = source.m_points.size();
        for (std::size_t i = 0; i + 1 < count && (start == -1 || end == -1); ++i) {
            const Vector3& a = source.m_points[i];
            const Vector3& b = source.m_points[i + 1];
            if (start == -1 && IsPointNearSegment(from, a, b, kOnSegmentRadius)) {
                start = static_cast<std::int32_t>(i) + 1;
            }
            if (end == -1 && IsPointNearSegment(to, a, b, kOnSegmentRadius)) {
                end = static_cast<std::int32_t>(i);
            }
        }
    }

    if (!startIsMarker || start == -1) {
        AddPoint(from);
    }
    // When both ends lie inside one segment, start is one more than end and no vertex is copied:
    // the section is just the two given points.
    if (start != -1 && end != -1 && start <= end) {
        for (std::int32_t i = start; i <= end; ++i) {
            AddPoint(source.m_points[static_cast<std::size_t>(i)]);
        }
    }
    if (!endIsMarker) {
        AddPoint(to);
    }
}

void Path::AddMarker(const Vector3& p)
{
    assert(!m_points.empty());
    PathMarker marker;
    marker.position = p;
    if (m_points.size() > 1) {
        // The vertex tests must come before the nearness test, which also accepts end points;
        // otherwise a marker on point i + 1 would be filed under segment i. A marker on the last
        // point gets that point's index, which the walker reaches only at the end.
        for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
            const auto index = static_cast<std::int32_t>(i);
            if (SamePoint(p, m_points[i])) {
                marker.segment = index;
                break;
            }
            if (SamePoint(p, m_points[i + 1])) {
                marker.segment = index + 1;
                break;
            }
            if (IsPointNearSegment(p, m_points[i], m_points[i + 1], kOnSegmentRadius)) {
                marker.segment = index;
                break;
            }
        }
    }
    marker.passed = marker.segment == -1;
    m_markers.push_back(marker);
}

void Path::UpdateHeading(const Vector3& from, const Vector3& to)
{
    Vector3 direction = to - from;
    direction.Normalize();
    // Rounding can carry a unit component just past 1.
    m_heading_cosine = std::clamp(direction.x, -1.0f, 1.0f);
}

// Needs a segment that has an end point, so Advance calls it only before the last point. The
// direction is merely marked stale here: it is worked out when the walker stops inside the
// segment, so segments crossed in one step need no normalising.
void Path::MeasureCurrentSegment()
{
    if (m_measured_segment == m_current_segment)
        return;
    const auto first = static_cast<std::size_t>(m_current_segment);
    m_segment_length = (m_points[first + 1] - m_points[first]).Length();
    m_measured_segment = m_current_segment;
    m_measured_direction = false;
}

float Path::GetHeading() const
{
    return std::acos(m_heading_cosine);
}

// On x = 0, 10, 20 with an offset of 4, a distance of 9 sets the target at 13. Segment 0 ends at
// 10 and is crossed; segment 1 ends at 20, so the new offset is 4 + 9 - 10 = 3 and the point is x
// = 13. A target exactly on a vertex moves on to the next segment with offset 0.
void Path::Advance(const float& distance)
{
    if (m_points.empty()) {
        m_finished = true;
        return;
    }
    m_travelled = std::min(m_travelled + distance, m_length);
    m_trail.clear();

    // The target is measured from the start of the segment where the step begins, so one step
    // may cross any number of vertices.
    const Vector3 previous = m_current_point;
    const std::int32_t lastStart = LastSegmentEnd();
    float sum = 0.0f;
    while (m_current_segment < lastStart) {
        const Vector3& a = m_points[static_cast<std::size_t>(m_current_segment)];
        const Vector3& b = m_points[static_cast<std::size_t>(m_current_segment) + 1];
        MeasureCurrentSegment();
        const float segmentLength = m_segment_length;
        sum += segmentLength;
        if (m_segment_offset + distance < sum) {
            m_segment_offset = m_segment_offset + distance - (sum - segmentLength);
            if (!m_measured_direction) {
                m_segment_direction = b - a;
                m_segment_direction.Normalize();
                m_measured_direction = true;
            }
            m_current_point = a + m_segment_direction * m_segment_offset;
            UpdateHeading(previous, m_current_point);
            break;
        }
        if (m_record_trail) {
            m_trail.push_back(b);
        }
        ++m_current_segment;
    }
    if (m_record_trail) {
        m_trail.push_back(m_current_point);
    }

    const std::size_t segment = static_cast<std::size_t>(m_current_segment);
    // Markers on earlier segments are behind the walker. On the current segment, distances from
    // its start point decide, and a marker exactly at the walker counts as passed.
    for (PathMarker& marker : m_markers) {
        if (marker.passed) {
            continue;
        }
        if (marker.segment < m_current_segment) {
            marker.passed = true;
        } else if (marker.segment == m_current_segment) {
            const Vector3& start = m_points[segment];
            marker.passed = (m_current_point - start).Length() >= (marker.position - start).Length();
        }
    }

    if (m_current_segment < lastStart) {
        return;
    }
    // All segments are used up, so the walker snaps to the last point and the travelled distance
    // to the full length, dropping overshoot and rounding error. A path of one point finishes on
    // its first Advance.
    m_current_point = m_points.back();
    UpdateHeading(previous, m_current_point);
    m_travelled = m_length;
    m_finished = true;
}

// Works from b: de < 0 puts the projection beyond b, and q > dd puts it beyond a. What remains of
// the squared distance after q is the squared distance from the line, so no root is needed. For a
// = (10, 0), b = (0, 0) and p = (4, 3), q is 1600 / 100 = 16 and the rest 25 - 16 = 9, so p is
// near for any r above 3.
bool IsPointNearSegment(const Vector3& p, const Vector3& a, const Vector3& b, const float& r)
{
    if (SamePoint(p, a) || SamePoint(p, b)) {
        return true;
    }
    const Vector3 d = a - b;
    const Vector3 e = p - b;
    const float de = Dot(d, e);
    if (de < 0.0f) {
        return false;
    }
    const float dd = Dot(d, d);
    // A segment of no length holds only its end points, which were tested above.
    if (dd == 0.0f) {
        return false;
    }
    const float q = de * de / dd;
    return dd >= q && r * r > Dot(e, e) - q;
}

// The result can be negative, so SubdivideCubic takes its magnitude. When p and a nearly coincide,
// the division is avoided and the distance from p to b is returned instead.
float FlatnessTerm(const Vector3& p, const Vector3& a, const Vector3& b)
{
    const float pa = (p - a).Length();
    if (pa < kMathEpsilon) {
        return (p - b).Length();
    }
    return ((b.y - a.y) * (a.x - p.x) + (b.x - a.x) * (a.y - p.y)) / pa;
}
