#pragma once

#include <cstdint>
#include <deque>
#include <vector>

class CameraHandle;

// The pool of cameras, addressed by id. Ids freed by DestroyCamera are reused, the most
// recently freed first. The default perspective camera (id 0) is made with the manager.
class CameraManager
{
public:
    CameraManager();
    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;
    virtual ~CameraManager();

    CameraHandle* CreateCamera(int orthographic);
    // A handle that is not in the pool is ignored.
    void DestroyCamera(CameraHandle* handle);
    // Applies the camera unless the same handle with the same flag was applied since the
    // last UpdateViewport.
    void SetActiveCamera(CameraHandle* handle, bool zBiased);
    // Per frame before the scene: every camera's matrices for the window's aspect; the next
    // SetActiveCamera applies again.
    void UpdateViewport();

    CameraHandle* GetDefaultCamera() const { return m_default_camera; }
    const std::vector<std::uint32_t>& GetActiveIds() const { return m_active_ids; }
    // Null for a free or unknown id.
    CameraHandle* FindCamera(std::uint32_t id) const;

private:
    std::deque<std::uint32_t> m_free_ids;
    std::vector<std::uint32_t> m_active_ids;
    std::vector<CameraHandle*> m_handles;
    CameraHandle* m_default_camera { nullptr };
    CameraHandle* m_active_camera { nullptr };
    bool m_active_z_biased { false };
};
