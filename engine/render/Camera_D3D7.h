#pragma once

#include "engine/render/Camera.h"
#include "engine/render/DeviceObject.h"

// A camera that puts its matrices and a viewport on the device. It keeps nothing on the
// device between frames, so a reset needs nothing from it.
class Camera_D3D7 final : public Camera, public DeviceObject
{
public:
    explicit Camera_D3D7(bool orthographic)
        : Camera(orthographic)
    {}

    // The picture is always taken as 4:3; the aspect passed in is not used.
    void SetAspect(float aspect) override;
    // Sets the viewport (letterboxed to 4:3 in windows wider than 3:2), view and projection.
    void Apply(bool zBiased) override;

    Matrix4 m_proj;
    // With the far plane one unit further, so that what is drawn with it wins depth ties.
    Matrix4 m_proj_z_biased;
};
