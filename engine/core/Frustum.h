#pragma once

#include "engine/core/Plane.h"

#include <array>
#include <cstddef>

class Matrix4;

// The six clipping planes of a camera, each facing inwards: a point is inside
// when it lies on the positive side of all six.
class Frustum
{
public:
    // The order in which Build stores the planes, in clip-space terms.
    enum class Side : std::size_t {
        Right = 0, // x <= w
        Left,      // x >= -w
        Bottom,    // y >= -w
        Top,       // y <= w
        Far,       // z <= w
        Near,      // z >= -w
    };
    static constexpr std::size_t kPlaneCount = 6;

    Frustum() = default;
    Frustum(const Frustum&) = default;
    Frustum& operator=(const Frustum&) = default;
    virtual ~Frustum() = default;

    // Planes of view x projection; the camera passes its projection first.
    void Build(const Matrix4& projection, const Matrix4& view);

    const Plane& GetPlane(Side side) const { return m_planes[static_cast<std::size_t>(side)]; }
    const std::array<Plane, kPlaneCount>& GetPlanes() const { return m_planes; }

private:
    std::array<Plane, kPlaneCount> m_planes {};
};
