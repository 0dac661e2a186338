#pragma once

#include "engine/render/DeviceObject.h"
#include "engine/render/RenderSystem.h"

#include "platform/D3D7.h"
#include "platform/DDraw7.h"

#include <cstdint>
#include <vector>

class IndexBuffer_D3D7;
class Texture2D;
class VertexBuffer_D3D7;

// The display objects and draw state shared by the back end, its buffers, cameras and
// textures. They exist while a display is created (null otherwise).
extern platform::IDirectDraw7* m_directdraw;
extern platform::IDirect3D7* m_d3d;
extern platform::IDirect3DDevice7* m_device;
extern platform::D3DDEVICEDESC7 m_device_desc; // of the chosen device
extern VertexBuffer_D3D7* m_current_vertex_buffer;
extern IndexBuffer_D3D7* m_current_index_buffer;
// The texture bound to each stage last; one entry per stage of the device. Never destroyed:
// the singleton registry may delete the render manager at exit after the other statics are
// gone (it depends on the order they were made in), and its textures and its display's
// release still clear their stages here.
extern std::vector<Texture2D*>& m_stage_textures;

// The Direct3D 7 back end. Construction finds the drivers, chooses a device and a display
// mode from the render settings and creates the display, or ends the program with a fatal
// log entry when no device can be made to work.
class RenderSystem_D3D7 final : public RenderSystem, public DeviceObject
{
public:
    RenderSystem_D3D7();
    ~RenderSystem_D3D7() override;

    void ResetRenderStates() override;
    const ModeEntry* CheckVideoMode() override;
    void Reset(std::uint32_t flags) override;
    int TestDevice() override;
    int BeginFrame() override;
    int EndFrame() override;
    int Present() override;
    void DrawIndexedColored(bool strip, std::uint32_t baseVertex, std::uint32_t firstVertex, std::uint32_t vertexCount,
        std::uint32_t firstIndex, std::uint32_t primitiveCount, const Color& color) override;
    int DrawIndexed(bool strip, std::uint32_t baseVertex, std::uint32_t firstVertex, std::uint32_t vertexCount,
        std::uint32_t firstIndex, std::uint32_t primitiveCount) override;
    void SetWorldTransform(const Matrix4& matrix) override;
    void SetAmbientColor(const Color& color) override;
    void SetBlendFunc(std::uint32_t source, std::uint32_t destination) override;
    void SetMaxAnisotropy(std::uint32_t stage, std::uint32_t value) override;
    void SetTextureFilter(std::uint32_t stage, std::uint32_t filter) override;
    void SetTextureTransform(std::uint32_t stage, const Matrix4& matrix) override;
    void SetCullMode(std::uint32_t mode) override;
    void SetTextureAddressU(std::uint32_t stage, bool wrap) override;
    void SetTextureAddressV(std::uint32_t stage, bool wrap) override;
    void SetAlphaBlend(bool on) override;
    void SetLighting(bool on) override;
    void SetNormalizeNormals(bool on) override;
    void SetZEnable(bool on) override;
    void SetZWrite(bool on) override;
    void UnsetTexture(std::uint32_t stage) override;

    platform::IDirectDrawSurface7* GetBackBuffer() const { return m_back_buffer; }
    platform::IDirectDrawSurface7* GetDepthBuffer() const { return m_depth_buffer; }
    const platform::DDSURFACEDESC2& GetBackBufferDesc() const { return m_back_buffer_desc; }

private:
    void BuildDriverList();
    void ChooseDevice(bool forceSoftware);
    void ChooseDisplayMode();
    bool CreateDisplay(bool logCapabilities);
    void CreateWithFallback(bool logCapabilities);
    void ReleaseDisplay();
    int DrawCurrentBuffers(bool strip, std::uint32_t baseVertex, std::uint32_t firstVertex, std::uint32_t vertexCount,
        std::uint32_t firstIndex, std::uint32_t primitiveCount);

    platform::IDirectDrawSurface7* m_depth_buffer { nullptr };
    platform::IDirectDrawSurface7* m_primary_surface { nullptr };
    platform::IDirectDrawSurface7* m_back_buffer { nullptr };
    platform::DDSURFACEDESC2 m_back_buffer_desc;
    bool m_lighting_on { false };
    bool m_alpha_blending_on { false };
};

// The engine-to-device value mappings.
platform::D3DBLEND GetBlendD3D(std::uint32_t blend);
platform::D3DCULL GetCullModeD3D(std::uint32_t mode);
platform::D3DTEXTUREADDRESS GetTextureAdressD3D(bool wrap);
// Each component times 255, clamped and truncated, alpha in the top byte.
platform::D3DCOLOR PackColorARGB(const Color& color);
