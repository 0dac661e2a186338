#pragma once

#include "platform/D3D7.h"
#include "platform/gl/GlContext.h"
#include "platform/gl/SurfaceImpl.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cstdint>
#include <memory>

namespace platform {

constexpr std::uint32_t kStageCount = 2;
constexpr std::uint32_t kRenderStateCount = 256;
constexpr std::uint32_t kStageStateCount = 32;

// The device's state, kept so that what did not change is not sent to GL again.
class Direct3DDeviceState
{
public:
    struct Stage {
        std::array<std::uint32_t, kStageStateCount> state {};
        IDirectDrawSurface7* texture { nullptr }; // referenced
        float matrix[16] {};
        GLuint sampler { 0 };
        bool combineDirty { true };
        bool samplerDirty { true };
        bool matrixDirty { true };
    };

    std::shared_ptr<GlContext> context;
    IDirectDrawSurface7* target { nullptr }; // referenced
    D3DDEVICEDESC7 desc;
    D3DVIEWPORT7 viewport;
    bool inScene { false };
    float world[16] {};
    float view[16] {};
    float projection[16] {};
    bool modelViewDirty { true };
    bool projectionDirty { true };
    bool colorMaterialDirty { true };
    std::array<std::uint32_t, kRenderStateCount> renderState {};
    std::array<Stage, kStageCount> stages;
    D3DMATERIAL7 material;
    std::uint32_t enabledTexCoords { 0 }; // bit per unit

    Direct3DDeviceState();
    ~Direct3DDeviceState();
    Direct3DDeviceState(const Direct3DDeviceState&) = delete;
    Direct3DDeviceState& operator=(const Direct3DDeviceState&) = delete;

    bool Usable() const { return context && context->alive && target && !target->GetImpl()->lost; }
    std::uint32_t TargetHeight() const { return target->GetImpl()->desc.dwHeight; }

    void ApplyRenderState(D3DRENDERSTATETYPE state, std::uint32_t value);
    void ApplyViewport();
    void PrepareDraw();
    void ApplyMaterial();
    // Sends everything this device holds to GL again, as when GL missed calls it was given.
    void Resend();
};

// Resend on every live device.
void ResendDeviceStates();

void ColorToFloats(D3DCOLOR c, float out[4]);

} // namespace platform
