#include "engine/core/Frustum.h"

#include "engine/core/Matrix4.h"

namespace {

// The plane w + sign x (one clip coordinate) >= 0 from two rows of the
// transposed clip matrix.
void SetCombined(Plane& plane, const float* w, const float* axis, float sign)
{
    plane.Set(w[0] + sign * axis[0], w[1] + sign * axis[1], w[2] + sign * axis[2], w[3] + sign * axis[3]);
}

} // namespace

void Frustum::Build(const Matrix4& projection, const Matrix4& view)
{
    Matrix4 clip;
    view.Multiply(clip, projection);
    // Transposed, the rows r0 to r3 are the columns of the clip matrix, so
    // r3 +/- ri is the plane w +/- (x, y or z) = 0 in world space.
    clip.Transpose();
    const float* r0 = &clip.m[0];
    const float* r1 = &clip.m[4];
    const float* r2 = &clip.m[8];
    const float* r3 = &clip.m[12];

    auto plane = [this](Side side) -> Plane& { return m_planes[static_cast<std::size_t>(side)]; };
    SetCombined(plane(Side::Right), r3, r0, -1.0f);
    SetCombined(plane(Side::Left), r3, r0, 1.0f);
    SetCombined(plane(Side::Bottom), r3, r1, 1.0f);
    SetCombined(plane(Side::Top), r3, r1, -1.0f);
    SetCombined(plane(Side::Far), r3, r2, -1.0f);
    SetCombined(plane(Side::Near), r3, r2, 1.0f);
}
