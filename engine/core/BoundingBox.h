#pragma once

#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"

// A box in an object's own coordinates, the transform that places it, and the
// axis-aligned world box around the placed result with its centre, extents
// and radius. The world values are derived: they change only in Update (and
// the Set, SetTransform and two-corner constructor that call it), never in
// AddPoint, so a box grown point by point must be recomputed before its world
// values are read.
class BoundingBox final
{
public:
    // The empty box: local minimum (F, F, F) and maximum (-F, -F, -F) with F
    // the largest finite float, so that the first AddPoint sets both corners.
    BoundingBox() = default;
    BoundingBox(const Vector3& min, const Vector3& max);
    BoundingBox(const BoundingBox&) = default;
    BoundingBox& operator=(const BoundingBox&) = default;

    void AddPoint(const Vector3& p);
    // Local corners, then the recompute without a transform.
    void Set(const Vector3& min, const Vector3& max);
    // Places the local box with m and recomputes the world box around it.
    void SetTransform(const Matrix4& m);
    // transformed: the world box surrounds the eight transformed corners.
    // Otherwise both matrices are reset to the identity and world = local.
    void Update(bool transformed);

    // The world boxes overlap or touch on all three axes.
    bool Intersects(const BoundingBox& other) const;
    // The segment from (s0, s1, s2) to that point plus (s3, s4, s5) meets or
    // touches the world box. Pick rays come in this form.
    bool IntersectsSegment(const float segment[6]) const;

    // True until the first AddPoint or Set: the local corners are still the
    // inverted sentinel.
    bool IsEmpty() const;

    const Vector3& GetLocalMin() const { return m_local_min; }
    const Vector3& GetLocalMax() const { return m_local_max; }
    const Matrix4& GetTransform() const { return m_transform; }
    const Vector3& GetWorldMin() const { return m_world_min; }
    const Vector3& GetWorldMax() const { return m_world_max; }
    const Vector3& GetCenter() const { return m_center; }
    const Vector3& GetHalfExtents() const { return m_half_extents; }
    const Vector3& GetSize() const { return m_size; }
    float GetRadius() const { return m_radius; }

private:
    static constexpr float kFar = 3.4028235e38f;

    Vector3 m_local_min { kFar, kFar, kFar };
    Vector3 m_local_max { -kFar, -kFar, -kFar };
    Matrix4 m_transform {};
    // Reset to the identity with the transform on every untransformed
    // recompute; kept so that a box carries the same state wherever it is
    // copied, though nothing here reads it.
    Matrix4 m_second_transform {};
    Vector3 m_world_min {};
    Vector3 m_world_max {};
    Vector3 m_center {};
    Vector3 m_half_extents {};
    Vector3 m_size {};
    float m_radius { 0.0f };
};
