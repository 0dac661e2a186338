#pragma once

#include "engine/core/Vector3.h"

#include <cstdint>
#include <vector>

// Whether Advance keeps the points of its last step.
enum class PathTrail {
    Off,
    Record,
};

// Whether AppendPath takes the other path's last point too.
enum class PathEnd {
    WithoutLast,
    WithLast,
};

// A point of interest on a path; the walker sets `passed` once it is behind it.
struct PathMarker {
    Vector3 position;
    bool passed { false };
    // Segment the marker lies on, or -1 when it is not on the path.
    std::int32_t segment { -1 };
};

// The polyline along which chips, effects and grains move. It is built once by appends and
// then walked forward by arc length; it is never rewound. Segment i runs from point i to
// point i + 1. A plain value: whoever builds it owns it.
class Path final
{
public:
    explicit Path(PathTrail trail = PathTrail::Off);

    // Every append goes through here, so the length always matches the points.
    void AddPoint(const Vector3& p);
    void AddLine(const Vector3& a, const Vector3& b);
    // n points along the curve from t = 0, then the end point: n + 1 points. The defining
    // points are kept as control points.
    void AddQuadraticCurve(const Vector3& p0, const Vector3& p1, const Vector3& p2, unsigned n);
    void AddCubicCurve(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, unsigned n);
    // The end points and the midpoints of the pieces that are flat within tolerance.
    void AddCubicAdaptive(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
        const float& tolerance, const float& radius);
    // Takes the other's length and appends its points last first.
    void CopyReversed(const Path& other);
    // `other` must hold a point.
    void AppendPath(const Path& other, PathEnd end);
    // Finds the first segment within 0.5 of p; `out` (when given) receives p and the rest of
    // the path from that segment's end. False when no segment is near or the path has one
    // point. The path must not be empty.
    bool CopyTailFrom(const Vector3& p, Path* out) const;
    // The part of `source` between two points, found as markers of source or on its segments;
    // two origins take the whole source.
    void AppendSection(const Path& source, const Vector3& from, const Vector3& to);
    // The path must not be empty. A marker off the path counts as passed at once.
    void AddMarker(const Vector3& p);

    // From the next Advance on.
    void SetTrail(PathTrail trail) { m_record_trail = trail == PathTrail::Record; }

    // Moves the walker forward along the path; 0 refreshes the heading.
    void Advance(const float& distance);

    const std::vector<Vector3>& GetPoints() const { return m_points; }
    std::size_t GetPointCount() const { return m_points.size(); }
    const std::vector<Vector3>& GetControlPoints() const { return m_control_points; }
    float GetLength() const { return m_length; }
    const std::vector<Vector3>& GetTrail() const { return m_trail; }
    // Radians, 0 to pi, of the last movement against the x axis.
    float GetHeading() const;
    const Vector3& GetCurrentPoint() const { return m_current_point; }
    const std::vector<PathMarker>& GetMarkers() const { return m_markers; }
    float GetTravelled() const { return m_travelled; }
    std::int32_t GetCurrentSegment() const { return m_current_segment; }
    bool IsFinished() const { return m_finished; }

private:
    void SubdivideCubic(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
        const float& tolerance, const float& radius, int depth);
    void UpdateHeading(const Vector3& from, const Vector3& to);
    // The current segment's length and unit direction, worked out once per segment: points
    // are only ever appended, so a segment never changes.
    void MeasureCurrentSegment();
    std::int32_t LastSegmentEnd() const { return static_cast<std::int32_t>(m_points.size()) - 1; }

    std::vector<Vector3> m_points;
    std::vector<Vector3> m_control_points;
    float m_length { 0.0f };
    bool m_record_trail { false };
    std::vector<Vector3> m_trail;
    // The cosine of the heading; few walkers ask for the angle, so it is taken only then.
    float m_heading_cosine { 1.0f };
    Vector3 m_current_point;
    std::vector<PathMarker> m_markers;
    float m_travelled { 0.0f };
    float m_segment_offset { 0.0f };
    std::int32_t m_current_segment { 0 };
    bool m_finished { false };
    std::int32_t m_measured_segment { -1 };
    bool m_measured_direction { false };
    float m_segment_length { 0.0f };
    Vector3 m_segment_direction;
};

// True when p is a or b, or its projection falls on the segment and it lies closer than r to
// the segment's line.
bool IsPointNearSegment(const Vector3& p, const Vector3& a, const Vector3& b, const float& r);
// One term of a cubic's flatness; only x and y enter it.
float FlatnessTerm(const Vector3& p, const Vector3& a, const Vector3& b);
