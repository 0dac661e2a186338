/*
 * Shares a device camera and remembers, in one file-level pointer, the handle applied last.
 */
#include "engine/render/CameraHandle.h"

namespace {

CameraHandle* g_current_camera = nullptr;

} // namespace

CameraHandle::CameraHandle(bool orthographic)
    : m_camera(new Camera_D3D7(orthographic))
{}

CameraHandle::~CameraHandle()
{
    // Only the current handle clears the pointer; otherwise GetCurrent would return a destroyed
    // object.
    if (g_current_camera == this)
        g_current_camera = nullptr;
}

void CameraHandle::Apply(bool zBiased)
{
    g_current_camera = this;
    m_camera->Apply(zBiased);
}

CameraHandle* CameraHandle::GetCurrent()
{
    return g_current_camera;
}
