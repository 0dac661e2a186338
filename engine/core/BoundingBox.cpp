/*
 * Keeps a box's world values in step with its local corners and transform, and tests the world box
 * for overlap. The constructor, Set and SetTransform all end in Update, which picks one of three
 * ways to get the world corners and then derives centre, extents, size and radius from them. The
 * two intersection tests read only those derived values, so points added with AddPoint count only
 * after an Update.
 */
#include "engine/core/BoundingBox.h"

#include <algorithm>
#include <cmath>

namespace {

Vector3 Min(const Vector3& a, const Vector3& b)
{
    return { std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z) };
}

Vector3 Max(const Vector3& a, const Vector3& b)
{
    return { std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z) };
}

bool IsTranslation(const Matrix4& m)
{
    // The comparison is exact: the slightest rotation or scale sends the box through the
    // eight-corner path instead.
    return m.m[0] == 1.0f && m.m[5] == 1.0f && m.m[10] == 1.0f && m.m[1] == 0.0f && m.m[2] == 0.0f && m.m[4] == 0.0f
        && m.m[6] == 0.0f && m.m[8] == 0.0f && m.m[9] == 0.0f;
}

} // namespace

BoundingBox::BoundingBox(const Vector3& min, const Vector3& max)
    : m_local_min(min)
    , m_local_max(max)
{
    Update(false);
}

void BoundingBox::AddPoint(const Vector3& p)
{
    // On an empty box a first point with x = 5 gives min(kFar, 5) = 5 and max(-kFar, 5) = 5, so no
    // special case is needed.
    m_local_min = Min(m_local_min, p);
    m_local_max = Max(m_local_max, p);
}

void BoundingBox::Set(const Vector3& min, const Vector3& max)
{
    m_local_min = min;
    m_local_max = max;
    Update(false);
}

void BoundingBox::SetTransform(const Matrix4& m)
{
    m_transform = m;
    Update(true);
}

bool BoundingBox::IsEmpty() const
{
    // One axis still holding both sentinels is enough to call the box empty.
    return (m_local_min.x == kFar && m_local_max.x == -kFar) || (m_local_min.y == kFar && m_local_max.y == -kFar)
        || (m_local_min.z == kFar && m_local_max.z == -kFar);
}

void BoundingBox::Update(bool transformed)
{
    // An empty box stays empty when placed: transforming its inverted
    // sentinel corners would otherwise give a box spanning all of space
    // (or NaNs under a rotation), which every ray and box would hit.
    if (transformed && !IsEmpty() && IsTranslation(m_transform)) {
        // Most boxes are only moved (chips, cells): the corners keep their order.
        const Vector3 offset { m_transform.m[12], m_transform.m[13], m_transform.m[14] };
        m_world_min = m_local_min + offset;
        m_world_max = m_local_max + offset;
    } else if (transformed && !IsEmpty()) {
        // Starting inverted lets the first transformed corner set both world corners, as AddPoint
        // does for the local ones.
        m_world_min = Vector3 { kFar, kFar, kFar };
        m_world_max = Vector3 { -kFar, -kFar, -kFar };
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of the index picks the maximum on one axis: corner 5 (binary 101) is
            // maximum x, minimum y, maximum z.
            const Vector3 local { (corner & 1) ? m_local_max.x : m_local_min.x,
                (corner & 2) ? m_local_max.y : m_local_min.y, (corner & 4) ? m_local_max.z : m_local_min.z };
            Vector3 world;
            TransformPoint(world, local, m_transform);
            m_world_min = Min(m_world_min, world);
            m_world_max = Max(m_world_max, world);
        }
    } else {
        // An empty box being placed also comes here; it keeps the matrix it was given, and only an
        // untransformed recompute resets both.
        if (!transformed) {
            m_transform = Matrix4::Identity;
            m_second_transform = Matrix4::Identity;
        }
        m_world_min = m_local_min;
        m_world_max = m_local_max;
    }

    const Vector3 d = m_world_max - m_world_min;
    m_half_extents = d * 0.5f;
    // Size is made positive even if the corners were passed swapped: x from 4 to 1 gives a half
    // extent of -1.5 but a size of 3.
    m_size = Vector3 { std::fabs(d.x), std::fabs(d.y), std::fabs(d.z) };
    m_center = m_world_min + m_half_extents;
    // Half the diagonal, so half extents of (1, 2, 2) give a radius of 3.
    m_radius = m_half_extents.Length();
}

bool BoundingBox::Intersects(const BoundingBox& other) const
{
    return other.m_world_max.x >= m_world_min.x && other.m_world_min.x <= m_world_max.x
        && other.m_world_max.y >= m_world_min.y && other.m_world_min.y <= m_world_max.y
        && other.m_world_max.z >= m_world_min.z && other.m_world_min.z <= m_world_max.z;
}

bool BoundingBox::IntersectsSegment(const float segment[6]) const
{
    // Separating axes of a segment against an axis-aligned box: the three box
    // axes, then the three cross products of the segment direction with them.
    const Vector3 d { segment[3], segment[4], segment[5] };
    const Vector3 mid = Vector3 { segment[0], segment[1], segment[2] } + d * 0.5f;
    const float h = d.Length() * 0.5f;
    Vector3 u = d;
    u.Normalize();
    const Vector3 r = m_center - mid;
    const Vector3& e = m_half_extents;

    const float ux = std::fabs(u.x);
    const float uy = std::fabs(u.y);
    const float uz = std::fabs(u.z);

    // For a segment from x = 0 to 4 along the axis, the middle is 2 and h is 2. A box centred at x
    // = 5 with half extent 1 gives 3 > 2 + 1, which is false, so touching is not separation.
    if (std::fabs(r.x) > ux * h + e.x)
        return false;
    if (std::fabs(r.y) > uy * h + e.y)
        return false;
    if (std::fabs(r.z) > uz * h + e.z)
        return false;
    // The segment's half length is missing here because its direction is perpendicular to these
    // cross axes and projects to nothing on them.
    if (std::fabs(r.y * u.z - u.y * r.z) > uy * e.z + e.y * uz)
        return false;
    if (std::fabs(u.x * r.z - r.x * u.z) > uz * e.x + ux * e.z)
        return false;
    if (std::fabs(r.x * u.y - u.x * r.y) > e.x * uy + ux * e.y)
        return false;
    return true;
}
