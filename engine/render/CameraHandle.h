#pragma once

#include "engine/core/cSharedPtr.h"
#include "engine/render/Camera_D3D7.h"

// A counted holder of one device camera. The handle applied last is the current camera.
class CameraHandle
{
public:
    explicit CameraHandle(bool orthographic);
    CameraHandle(const CameraHandle&) = default;
    CameraHandle& operator=(const CameraHandle&) = delete;
    virtual ~CameraHandle();

    virtual void SetAspect(float aspect) { m_camera->SetAspect(aspect); }
    // Records this handle as the current camera, then applies the camera.
    virtual void Apply(bool zBiased);

    Camera_D3D7* Get() const { return m_camera.Get(); }
    Camera_D3D7* operator->() const { return m_camera.Get(); }

    // The handle applied last, or null (also once that handle is gone).
    static CameraHandle* GetCurrent();

private:
    cSharedPtr<Camera_D3D7> m_camera;
};
