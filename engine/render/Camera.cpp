/*
 * Derives the view direction and the frustum from the current matrices, so a derived SetAspect
 * fills those before calling the base.
 */
#include "engine/render/Camera.h"

void Camera::SetAspect(float)
{
    UpdateFrustum();
}

void Camera::UpdateFrustum()
{
    m_direction = Vector3(m_view(2, 0), m_view(2, 1), m_view(2, 2));
    m_direction.Normalize();
    m_frustum.Build(m_projection, m_view);
}
