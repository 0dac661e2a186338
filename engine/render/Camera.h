#pragma once

#include "engine/core/Frustum.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"

#include <cstdint>

// Projection and view of one camera. The matrices are the identity until the first
// SetAspect computes them; the device kind puts them on the device when applied.
class Camera
{
public:
    explicit Camera(bool orthographic)
        : m_orthographic(orthographic ? 1u : 0u)
    {}
    virtual ~Camera() = default;
    // The base only refreshes the direction and the frustum.
    virtual void SetAspect(float aspect);
    virtual void Apply(bool zBiased) = 0;

    void UpdateFrustum();

    struct ViewRect {
        float left { 0.0f };
        float top { 0.0f };
        float right { 1.0f };
        float bottom { 1.0f };
    };

    std::uint32_t m_orthographic { 0 };
    float m_near { 1.0f };
    float m_far { 1000.0f };
    float m_fov { 90.0f }; // degrees
    float m_width { 1.0f };
    float m_height { 1.0f };
    ViewRect m_view_rect;
    bool m_view_rect_fixed { false }; // keeps the view rect across applies
    float m_rotation_x { 0.0f };      // radians
    float m_rotation_z { 0.0f };      // radians
    Vector3 m_position;
    Matrix4 m_projection;
    Matrix4 m_view;
    Vector3 m_direction;
    Frustum m_frustum;
};
