/*
 * Answers questions about display modes, the desktop and window geometry, and marks surfaces lost.
 * Mode and desktop queries look for a test display first and use its values without starting SDL;
 * otherwise they start SDL's video subsystem on demand and ask about display 0. Window queries go
 * straight to the SDL window behind the given Window and fail when there is none. The modes and
 * pixel formats are described in DirectDraw terms, with depths counted the same way throughout.
 */
#include "platform/gl/DirectDrawDisplay.h"

#include "platform/gl/SurfaceImpl.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

namespace platform {

namespace {

std::uint32_t SdlBitsPerPixel(std::uint32_t format)
{
    // A 24-bit colour in 4 bytes is the usual desktop and counts as 32 bits.
    return SDL_BYTESPERPIXEL(format) == 4 ? 32 : SDL_BITSPERPIXEL(format);
}

} // namespace

bool EnsureVideo()
{
    // SDL counts subsystem starts, so asking first keeps repeated calls from adding more.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

std::vector<TestDisplayMode> DisplayModes()
{
    if (const TestDisplay* test = FindTestDisplay())
        return test->modes;
    std::vector<TestDisplayMode> modes;
    if (!EnsureVideo())
        return modes;
    // A negative count on error skips the loop and leaves the list empty for the desktop fallback
    // below.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        // Headless drivers list a mode without size or format: it is no mode at all.
        if (SDL_GetDisplayMode(0, i, &m) == 0 && m.w > 0 && m.h > 0 && SdlBitsPerPixel(m.format) > 0)
            modes.push_back({ static_cast<std::uint32_t>(m.w), static_cast<std::uint32_t>(m.h),
                SdlBitsPerPixel(m.format), static_cast<std::uint32_t>(m.refresh_rate) });
    }
    // A display that lists nothing usable still has its desktop, which a window can always use.
    SDL_DisplayMode desktop;
    if (modes.empty() && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        // A desktop without a known depth is listed as 32 bits rather than dropped.
        const std::uint32_t bpp = SdlBitsPerPixel(desktop.format);
        modes.push_back({ static_cast<std::uint32_t>(desktop.w), static_cast<std::uint32_t>(desktop.h),
            bpp > 0 ? bpp : 32u, static_cast<std::uint32_t>(desktop.refresh_rate) });
    }
    return modes;
}

DDSURFACEDESC2 ModeDesc(std::uint32_t width, std::uint32_t height, std::uint32_t bpp, std::uint32_t refresh)
{
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    desc.dwWidth = width;
    desc.dwHeight = height;
    // Bits round up to whole bytes with no padding between rows: 640 pixels at 15 bits take 2
    // bytes each, a pitch of 1280.
    desc.lPitch = static_cast<std::int32_t>(width * ((bpp + 7) / 8));
    desc.dwRefreshRate = refresh;
    desc.ddpfPixelFormat = DisplayPixelFormat(bpp);
    return desc;
}

// ---- desktop and window geometry ----------------------------------------------------------

bool EnumCurrentDisplaySettings(DEVMODE* out)
{
    *out = DEVMODE {};
    if (const TestDisplay* test = FindTestDisplay()) {
        out->dmPelsWidth = test->desktop.width;
        out->dmPelsHeight = test->desktop.height;
        out->dmBitsPerPel = test->desktop.bpp;
        out->dmDisplayFrequency = test->desktop.refreshRate;
        return true;
    }
    SDL_DisplayMode m;
    if (!EnsureVideo() || SDL_GetDesktopDisplayMode(0, &m) != 0)
        return false;
    out->dmPelsWidth = static_cast<std::uint32_t>(m.w);
    out->dmPelsHeight = static_cast<std::uint32_t>(m.h);
    out->dmBitsPerPel = SdlBitsPerPixel(m.format);
    out->dmDisplayFrequency = static_cast<std::uint32_t>(m.refresh_rate);
    return true;
}

void GetDesktopRect(RECT* out)
{
    DEVMODE mode;
    // The result is not checked: on failure mode holds a default DEVMODE, and the rectangle is
    // built from that.
    EnumCurrentDisplaySettings(&mode);
    *out = RECT { 0, 0, static_cast<std::int32_t>(mode.dmPelsWidth), static_cast<std::int32_t>(mode.dmPelsHeight) };
}

bool GetClientRect(Window* window, RECT* out)
{
    int w = 0, h = 0;
    SDL_Window* sdl = SdlWindowOf(window);
    if (!sdl)
        return false;
    SDL_GetWindowSize(sdl, &w, &h);
    *out = RECT { 0, 0, w, h };
    return true;
}

bool ClientToScreen(Window* window, POINT* point)
{
    SDL_Window* sdl = SdlWindowOf(window);
    if (!sdl)
        return false;
    int x = 0, y = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    // Adds to the point in place: client (10, 20) in a window at (100, 50) becomes (110, 70).
    point->x += x;
    point->y += y;
    return true;
}

DDPIXELFORMAT DisplayPixelFormat(std::uint32_t bpp)
{
    DDPIXELFORMAT pf;
    pf.dwFlags = DDPF_RGB;
    pf.dwRGBBitCount = bpp;
    // 16 bits means 5-6-5, with the extra bit in green; 24 and 32 bits share the same 8-bit masks,
    // the top byte of 32 staying unused.
    if (bpp == 16) {
        pf.dwRBitMask = 0xF800;
        pf.dwGBitMask = 0x07E0;
        pf.dwBBitMask = 0x001F;
    } else if (bpp >= 24) {
        pf.dwRBitMask = 0xFF0000;
        pf.dwGBitMask = 0x00FF00;
        pf.dwBBitMask = 0x0000FF;
    }
    return pf;
}

void DirectDrawDisplay::LoseSurfaces()
{
    // A display may have no context yet. With one, the remembered GL state is dropped, so the next
    // calls are sent even if their values look unchanged.
    if (context)
        context->shadow.Invalidate();
    for (IDirectDrawSurface7* s : surfaces) {
        const SurfaceKind kind = s->GetImpl()->kind;
        // Other kinds of surface are left as they are. A lost render target makes
        // Direct3DDeviceState::Usable return false for the device drawing to it.
        if (kind == SurfaceKind::Primary || kind == SurfaceKind::RenderTarget || kind == SurfaceKind::ZBuffer)
            s->GetImpl()->lost = true;
    }
}

} // namespace platform
