#pragma once

#include "engine/core/Singletone.h"
#include "engine/core/cSharedPtr.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

#include <vector>

class CameraManager;
class LightManager;
class Updatable;

// The way every other part reaches drawing. Construction binds the video and render settings
// to the configuration, measures the desktop and creates the render system, which opens the
// display at once (or ends the program when it cannot).
class RenderManager final : public Singletone<RenderManager>
{
public:
    RenderManager();
    ~RenderManager() override;

    // The windowed size the configuration asks for, read before the manager exists so the
    // window can be made at the size it is shown at: some drivers keep a window's first
    // framebuffer through a resize, and every frame would then be drawn apart and copied.
    static VideoMode ConfiguredWindowSize();

    // The render system's device test, and a display reset when it asks for one: after a
    // desktop mode change under a windowed display, or a failed restore, nothing would be
    // presented again until the next full-screen switch otherwise.
    int TestDevice();

    RenderSystem* GetRenderSystem() const { return m_render_system.Get(); }
    CameraManager* GetCameraManager() const { return m_camera_manager; }
    LightManager* GetLightManager() const { return m_light_manager; }
    bool AreLightsChanged() const { return m_lights_changed; }
    void SetLightsChanged(bool changed) { m_lights_changed = changed; }

    // Called by Updatable only.
    void AddUpdatable(Updatable* updatable);
    void RemoveUpdatable(Updatable* updatable);
    const std::vector<Updatable*>& GetUpdatables() const { return m_updatables; }

private:
    cSharedPtr<RenderSystem> m_render_system;
    std::vector<Updatable*> m_updatables;
    CameraManager* m_camera_manager { nullptr };
    LightManager* m_light_manager { nullptr };
    bool m_lights_changed { false };
};
