#pragma once

#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/render/DriverRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

// Engine blend factors: 0 and 1 are one (0 is not zero), 2 destination colour, 3 its inverse,
// 4 source alpha, 5 its inverse, 6 destination alpha, 7 its inverse, 8 source alpha
// saturated, 9 source colour, 10 its inverse; anything else is zero.
// Cull modes: 0 none, 1 clockwise, 2 counter-clockwise, anything else none.
// Texture filters: 0 point, 1 linear, 2 linear (or anisotropic) with linear mip filtering.

// Flags of RenderSystem::Reset.
constexpr std::uint32_t RESET_DISPLAY = 1;        // choose display and device again
constexpr std::uint32_t RESET_DEVICE_OBJECTS = 2; // restore the device objects

// The render back end: every draw, render state and display change goes through it. The
// base keeps the display state and implements the state reset, the video-mode check and the
// bookkeeping of a reset.
class RenderSystem
{
public:
    RenderSystem() = default;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    virtual void ResetRenderStates();
    virtual ~RenderSystem();
    // The chosen display mode, or null when windowed; raises the mode-change flag when the
    // running display differs from the settings (always when windowed).
    virtual const ModeEntry* CheckVideoMode();
    virtual void Reset(std::uint32_t flags);
    // 0 ready, 1 reset needed, otherwise the failure code.
    virtual int TestDevice() = 0;
    virtual int BeginFrame() = 0;
    virtual int EndFrame() = 0;
    virtual int Present() = 0;
    virtual void DrawIndexedColored(bool strip, std::uint32_t baseVertex, std::uint32_t firstVertex,
        std::uint32_t vertexCount, std::uint32_t firstIndex, std::uint32_t primitiveCount, const Color& color)
        = 0;
    virtual int DrawIndexed(bool strip, std::uint32_t baseVertex, std::uint32_t firstVertex, std::uint32_t vertexCount,
        std::uint32_t firstIndex, std::uint32_t primitiveCount)
        = 0;
    virtual void SetWorldTransform(const Matrix4& matrix) = 0;
    virtual void SetAmbientColor(const Color& color) = 0;
    virtual void SetBlendFunc(std::uint32_t source, std::uint32_t destination) = 0;
    virtual void SetMaxAnisotropy(std::uint32_t stage, std::uint32_t value) = 0;
    virtual void SetTextureFilter(std::uint32_t stage, std::uint32_t filter) = 0;
    virtual void SetTextureTransform(std::uint32_t stage, const Matrix4& matrix) = 0;
    virtual void SetCullMode(std::uint32_t mode) = 0;
    virtual void SetTextureAddressU(std::uint32_t stage, bool wrap) = 0;
    virtual void SetTextureAddressV(std::uint32_t stage, bool wrap) = 0;
    virtual void SetAlphaBlend(bool on) = 0;
    virtual void SetLighting(bool on) = 0;
    virtual void SetNormalizeNormals(bool on) = 0;
    virtual void SetZEnable(bool on) = 0;
    virtual void SetZWrite(bool on) = 0;
    virtual void UnsetTexture(std::uint32_t stage) = 0;

    const std::vector<std::unique_ptr<DriverRecord>>& GetDrivers() const { return m_drivers; }
    DriverRecord* GetChosenDriver() const { return m_chosen_driver; }
    DeviceRecord* GetChosenDevice() const { return m_chosen_driver ? m_chosen_driver->chosen_device : nullptr; }
    std::uint32_t GetClearFlags() const { return m_clear_flags; }
    void SetClearFlags(std::uint32_t flags) { m_clear_flags = flags; }
    const Color& GetClearColor() const { return m_clear_color; }
    void SetClearColor(const Color& color) { m_clear_color = color; }
    bool IsModeChangePending() const { return m_mode_change_pending; }
    bool DeviceObjectsNeedRestore() const { return m_device_objects_need_restore; }
    bool AreSurfacesReady() const { return m_surfaces_ready; }

protected:
    std::vector<std::unique_ptr<DriverRecord>> m_drivers;
    DriverRecord* m_chosen_driver { nullptr };
    std::uint32_t m_clear_flags { 3 }; // bit 0 colour, bit 1 depth, bit 2 stencil
    Color m_clear_color { 0.0f, 0.0f, 0.0f, 1.0f };
    bool m_mode_change_pending { false };
    bool m_device_objects_need_restore { false };
    bool m_surfaces_ready { true };
};
