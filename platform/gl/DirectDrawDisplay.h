#pragma once

#include "platform/DDraw7.h"
#include "platform/DDrawTesting.h"
#include "platform/gl/GlContext.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// The layer's state behind one display object.
class DirectDrawDisplay
{
public:
    Window* window { nullptr };
    std::shared_ptr<GlContext> context;
    bool exclusive { false };
    bool exclusiveLost { false };
    bool wrongMode { false };
    bool modeSet { false };
    DDSURFACEDESC2 mode;    // the display mode set while exclusive
    DEVMODE desktopAtStart; // the desktop when the cooperative level was set
    bool listening { false };
    bool verticalBlankRequested { false };
    IDirectDrawSurface7* primary { nullptr };
    // The render target drawing straight into the window's back buffer, if one does.
    IDirectDrawSurface7* windowTarget { nullptr };
    std::vector<IDirectDrawSurface7*> surfaces; // every live surface made here

    void LoseSurfaces();
};

// SDL's video subsystem, started on first use.
bool EnsureVideo();
// The modes the display offers (a test display's when one is set).
std::vector<TestDisplayMode> DisplayModes();
DDSURFACEDESC2 ModeDesc(std::uint32_t width, std::uint32_t height, std::uint32_t bpp, std::uint32_t refresh);
// The pixel format of a surface of the given depth on this display.
DDPIXELFORMAT DisplayPixelFormat(std::uint32_t bpp);

// Injections waiting in the lists: none outside tests, so every call of the layer looks at
// this count alone.
extern std::size_t g_injections_listed;
HRESULT TakeListedResult(DDrawCall call);

// Injected result for this call, or DD_OK to go on.
inline HRESULT TakeInjectedResult(DDrawCall call)
{
    return g_injections_listed == 0 ? DD_OK : TakeListedResult(call);
}
DDrawTrace& MutableTrace();
const TestDisplay* FindTestDisplay();

} // namespace platform
