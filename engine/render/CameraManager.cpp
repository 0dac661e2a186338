/*
 * Owns the camera handles in a table indexed by id, with one list of ids in use and one of ids to
 * reuse. UpdateViewport recomputes the matrices and forgets the applied camera, so it runs before
 * the frame's SetActiveCamera.
 */
#include "engine/render/CameraManager.h"

#include "engine/core/cApplication.h"
#include "engine/render/CameraHandle.h"

#include <algorithm>

CameraManager::CameraManager()
{
    // The table is still empty, so this camera gets id 0.
    m_default_camera = CreateCamera(0);
}

CameraManager::~CameraManager()
{
    // This also takes its id off the active list, so the loop below does not delete it twice.
    DestroyCamera(m_default_camera);
    for (std::uint32_t id : m_active_ids)
        delete m_handles[id];
    m_active_ids.clear();
    m_handles.clear();
    m_free_ids.clear();
}

CameraHandle* CameraManager::CreateCamera(int orthographic)
{
    std::uint32_t id;
    if (!m_free_ids.empty()) {
        // After ids 2 and then 5 are freed, the next camera gets 5.
        id = m_free_ids.back();
        m_free_ids.pop_back();
    } else {
        id = static_cast<std::uint32_t>(m_handles.size());
    }
    auto* handle = new CameraHandle(orthographic != 0);
    m_active_ids.push_back(id);
    if (id < m_handles.size())
        m_handles[id] = handle;
    else
        m_handles.push_back(handle);
    return handle;
}

void CameraManager::DestroyCamera(CameraHandle* handle)
{
    if (!handle)
        return;
    auto it = std::find_if(
        m_active_ids.begin(), m_active_ids.end(), [&](std::uint32_t id) { return m_handles[id] == handle; });
    if (it == m_active_ids.end())
        return;
    const std::uint32_t id = *it;
    // A later handle could be allocated at the same address and be mistaken for one already
    // applied.
    if (m_active_camera == handle)
        m_active_camera = nullptr;
    delete handle;
    // The slot stays, so the other ids keep their places.
    m_handles[id] = nullptr;
    m_free_ids.push_back(id);
    m_active_ids.erase(it);
}

void CameraManager::SetActiveCamera(CameraHandle* handle, bool zBiased)
{
    if (handle == m_active_camera && zBiased == m_active_z_biased)
        return;
    m_active_camera = handle;
    m_active_z_biased = zBiased;
    if (handle)
        handle->Apply(zBiased);
}

void CameraManager::UpdateViewport()
{
    cApplication* app = cApplication::Instance();
    // A window of zero height gets aspect 1 instead of a division by zero.
    const float aspect = app->GetClientHeight() != 0
        ? static_cast<float>(app->GetClientWidth()) / static_cast<float>(app->GetClientHeight())
        : 1.0f;
    for (std::uint32_t id : m_active_ids)
        m_handles[id]->SetAspect(aspect);
    m_active_camera = nullptr;
}

CameraHandle* CameraManager::FindCamera(std::uint32_t id) const
{
    return id < m_handles.size() ? m_handles[id] : nullptr;
}
