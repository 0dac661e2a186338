/*
 * Gives back ends their shared base: default render states sent through the virtual setters, the
 * comparison of running display with settings, and the flags a reset clears.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/RenderSettings.h"

RenderSystem::~RenderSystem() = default;

void RenderSystem::ResetRenderStates()
{
    SetWorldTransform(Matrix4::Identity);
    SetAmbientColor(Color { 0.0f, 0.0f, 0.0f, 1.0f });
    SetAlphaBlend(false);
    // Factor 0 means one, so this is additive, but it has no effect until blending is enabled.
    SetBlendFunc(0, 0);
    SetCullMode(0);
    SetLighting(false);
    SetNormalizeNormals(false);
    SetZEnable(false);
    SetZWrite(true);
}

const ModeEntry* RenderSystem::CheckVideoMode()
{
    const DeviceRecord* device = GetChosenDevice();
    const ModeEntry* mode = device ? device->chosen_mode : nullptr;
    const RenderSettings& settings = GetRenderSettings();
    // A null mode, as for an ordinary window, fails the test and raises the flag.
    if (mode && device->full_screen == settings.video_fullscreen
        && static_cast<std::int32_t>(mode->width) == settings.m_video_mode.x_size
        && static_cast<std::int32_t>(mode->height) == settings.m_video_mode.y_size
        && static_cast<std::int32_t>(mode->bpp) == settings.m_video_mode.bpp)
        return mode;
    m_mode_change_pending = true;
    return mode;
}

void RenderSystem::Reset(std::uint32_t flags)
{
    // Back ends call this after their own work, since it clears the flags they test.
    if (flags & RESET_DISPLAY) {
        m_mode_change_pending = false;
        m_surfaces_ready = true;
    }
    if (flags & RESET_DEVICE_OBJECTS)
        m_device_objects_need_restore = false;
}
