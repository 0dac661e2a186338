#pragma once

// Hooks into the display layer for tests: the offscreen video driver has one fixed mode and
// never loses a device, so tests describe the desktop and its mode list themselves, make any
// call answer with any result, and read what the layer was last asked to do.

#include "platform/DDraw7.h"
#include "platform/DDrawResults.h"

#include <cstdint>
#include <vector>

namespace platform {

enum class DDrawCall : std::uint32_t {
    DirectDrawCreateEx,
    QueryInterface,
    SetCooperativeLevel,
    GetDisplayMode,
    SetDisplayMode,
    CreateSurface,
    CreateClipper,
    TestCooperativeLevel,
    RestoreAllSurfaces,
    WaitForVerticalBlank,
    AddAttachedSurface,
    Flip,
    Blt,
    Lock,
    Unlock,
    CreateDevice,
    SetViewport,
    SetRenderTarget,
    BeginScene,
    EndScene,
    Clear,
    SetTransform,
    SetRenderState,
    SetTextureStageState,
    SetTexture,
    SetMaterial,
    DrawIndexedPrimitive,
    Count,
};

// The next `times` calls after `skip` successful-or-not calls of that kind answer `code`
// instead of doing their work.
void InjectResult(DDrawCall call, HRESULT code, std::uint32_t skip = 0, std::uint32_t times = 1);
void ClearInjectedResults();

struct TestDisplayMode {
    std::uint32_t width { 0 };
    std::uint32_t height { 0 };
    std::uint32_t bpp { 32 };
    std::uint32_t refreshRate { 60 };
};

struct TestDisplay {
    TestDisplayMode desktop;
    std::vector<TestDisplayMode> modes;
    // Added to every device's triangle raster capabilities.
    std::uint32_t extraRasterCaps { 0 };
    // The driver refuses every swap interval, as some desktop drivers do.
    bool swapIntervalRefused { false };
};

// Replaces the real desktop and mode list until ClearTestDisplay. Changing the desktop while
// a windowed display exists is a desktop mode change: that display answers DDERR_WRONGMODE.
void SetTestDisplay(const TestDisplay& display);
void SetTestDesktop(const TestDisplayMode& desktop);
void ClearTestDisplay();

struct DDrawTrace {
    std::uint32_t cooperativeFlags { 0 };
    TestDisplayMode displayMode; // last SetDisplayMode
    std::uint32_t setDisplayModeCalls { 0 };
    std::uint32_t flipFlags { 0 };
    std::uint32_t flips { 0 };
    std::uint32_t presentBlts { 0 };
    // Presents that copied a render target onto the window rather than showing what a
    // target drew into the window itself.
    std::uint32_t presentCopies { 0 };
    std::uint32_t verticalBlankWaits { 0 };
    GUID createdDevice;
    std::uint32_t devicesCreated { 0 };
    std::uint32_t contextsCreated { 0 };
    bool zBufferAttached { false };
};

// Off, the device sends every piece of state at every draw as if it knew nothing of what GL
// holds; on (the default) it sends only what changed.
void SetStateShadowing(bool on);

const DDrawTrace& GetDDrawTrace();
void ResetDDrawTrace();

} // namespace platform
