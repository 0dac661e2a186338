/*
 * Turns the camera's settings into device matrices and a viewport. SetAspect computes the
 * projections, the view and the frustum; Apply then adapts a copy of the view to the view rect and
 * sends everything to the device. After a setting changes, SetAspect has to run before Apply shows
 * it.
 */
#include "engine/render/Camera_D3D7.h"

#include "engine/core/cApplication.h"
#include "engine/render/D3DErrors.h"
#include "engine/render/RenderSystem_D3D7.h"

#include <cmath>

using namespace platform;

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kFourThirds = 1.3333334f;

Matrix4 Perspective(float fovDegrees, float n, float f)
{
    // The half angle comes to a third of fovDegrees: 90 gives 30 degrees, so y = 0.577 * n and the
    // picture spans 60 degrees vertically.
    const float y = n * std::tan(fovDegrees * kFourThirds * kPi * 0.5f / 360.0f);
    const float top = y, bottom = -y, right = kFourThirds * y, left = -kFourThirds * y;
    Matrix4 m;
    m(0, 0) = 2.0f * n / (right - left);
    m(1, 1) = 2.0f * n / (top - bottom);
    m(2, 0) = (right + left) / (left - right);
    m(2, 1) = (top + bottom) / (bottom - top);
    // With m(3, 2), this maps depth n to 0 and depth f to 1 after the division by w.
    m(2, 2) = f / (f - n);
    m(2, 3) = 1.0f;
    m(3, 2) = f * n / (n - f);
    // A new matrix is the identity; its 1 here would be added to w, which must equal the view
    // depth alone.
    m(3, 3) = 0.0f;
    return m;
}

Matrix4 Orthographic(float w, float h, float n, float f)
{
    Matrix4 m;
    // With the -1 in row 3, x from 0 to w maps to -1 to 1, putting the origin at a corner and not
    // the centre.
    m(0, 0) = 2.0f / w;
    m(1, 1) = 2.0f / h;
    m(2, 2) = 1.0f / (n - f);
    m(3, 0) = -1.0f;
    m(3, 1) = -1.0f;
    m(3, 2) = n / (n - f);
    m(3, 3) = 1.0f;
    return m;
}

} // namespace

void Camera_D3D7::SetAspect(float aspect)
{
    if (m_orthographic) {
        m_proj = Orthographic(m_width, m_height, m_near, m_far);
        m_proj_z_biased = Orthographic(m_width, m_height, m_near, m_far + 1.0f);
        // The frustum is built from the usual GL-style form.
        Matrix4 own;
        own(0, 0) = 2.0f / m_width;
        own(1, 1) = 2.0f / m_height;
        own(2, 2) = -2.0f / (m_far - m_near);
        own(3, 0) = -1.0f;
        own(3, 1) = -1.0f;
        own(3, 2) = -(m_far + m_near) / (m_far - m_near);
        own(3, 3) = 1.0f;
        m_projection = own;
    } else {
        m_proj = Perspective(m_fov, m_near, m_far);
        m_proj_z_biased = Perspective(m_fov, m_near, m_far + 1.0f);
        m_projection = m_proj;
    }

    Matrix4 view;
    view.RotateX(m_rotation_x);
    view.RotateZ(-m_rotation_z);
    Matrix4 t;
    t(3, 0) = m_position.x;
    t(3, 1) = m_position.y;
    t(3, 2) = m_position.z;
    // The offset is moved to the fourth column for the product; the last transpose brings it back
    // to row 3, the layout the device takes.
    t.Transpose();
    view *= t;
    view.Transpose();
    m_view = view;

    // Comes last because the base builds the frustum from the m_projection and m_view set above.
    Camera::SetAspect(aspect);
}

void Camera_D3D7::Apply(bool zBiased)
{
    cApplication* app = cApplication::Instance();
    const float W = static_cast<float>(app->GetClientWidth());
    const float H = static_cast<float>(app->GetClientHeight());

    // A copy, so that the changes below do not pile up over repeated applies or reach the
    // frustum's view.
    Matrix4 v = m_view;
    for (int row = 0; row < 3; ++row)
        v(row, 2) = -v(row, 2);
    if (!m_view_rect_fixed)
        m_view_rect = ViewRect { 0.0f, 0.0f, m_width, m_height };
    const ViewRect& r = m_view_rect;

    D3DVIEWPORT7 viewport;
    m_device->GetViewport(&viewport);
    float x, y, width, height;
    if (H > 0.0f && W / H > 1.5f) {
        // At 1920 x 1080 the margin is (1920 - 1440) / 2 = 240, so a full rect starts at x = 240
        // and is 1440 wide.
        const float margin = (W - H * 4.0f / 3.0f) * 0.5f;
        x = r.left * W / m_width + margin;
        width = (r.right - r.left) * W / m_width - 2.0f * margin;
    } else {
        x = r.left * W / m_width;
        width = (r.right - r.left) * W / m_width;
    }
    // The rect counts upwards and the viewport downwards: with m_height 600, a rect from 0 to 150
    // and H = 1200, y is 900 and height 300.
    y = (m_height - r.bottom) * H / m_height;
    height = (r.bottom - r.top) * H / m_height;
    // Converting a negative float straight to unsigned is undefined, hence the signed step.
    viewport.dwX = static_cast<std::uint32_t>(static_cast<std::int32_t>(x));
    viewport.dwY = static_cast<std::uint32_t>(static_cast<std::int32_t>(y));
    viewport.dwWidth = static_cast<std::uint32_t>(static_cast<std::int32_t>(width));
    viewport.dwHeight = static_cast<std::uint32_t>(static_cast<std::int32_t>(height));
    viewport.dvMinZ = 0.0f;
    viewport.dvMaxZ = 1.0f;
    m_device->SetViewport(&viewport);

    // A rect 200 units wide in an m_width of 800 gives sx = 4, stretching it over the whole
    // projection width.
    const float sx = m_width / (r.right - r.left);
    const float sy = m_height / (r.bottom - r.top);
    for (int c = 0; c < 3; ++c) {
        v(0, c) *= sx;
        v(1, c) *= sy;
    }
    v(3, 0) = -r.left * sx;
    v(3, 1) = -r.top * sy;
    m_device->SetTransform(D3DTRANSFORMSTATE_VIEW, v.m);

    if (zBiased)
        D3D_REPORT(m_device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, m_proj_z_biased.m),
            "m_device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, m_proj_z_biased)");
    else
        D3D_REPORT(m_device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, m_proj.m),
            "m_device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, m_proj)");
}
