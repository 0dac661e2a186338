#pragma once

// The display half of the layer the renderer draws through: a DirectDraw-7-shaped set of
// objects (the display object, surfaces, a clipper) over one OpenGL context made by SDL.
// Objects are counted: Create/Query calls hand out a reference, Release drops one and the
// last one frees the object. Results are the codes of DDrawResults.h.
//
// What the surfaces are in GL: the primary surface is the window; a back buffer or a 3D
// off-screen surface is a framebuffer object, a z-buffer its depth renderbuffer, a texture a
// GL texture (one surface per mip level). System-memory surfaces are plain memory that a
// blit uploads into a texture. The GL context lives from SetCooperativeLevel until the
// display object is released; a reset therefore really makes a new context.

#include "platform/DDrawResults.h"

#include <cstdint>
#include <functional>

namespace platform {

struct Window;

struct GUID {
    std::uint32_t data1 { 0 };
    std::uint16_t data2 { 0 };
    std::uint16_t data3 { 0 };
    std::uint8_t data4[8] {};

    bool operator==(const GUID& other) const = default;
};

struct RECT {
    std::int32_t left { 0 };
    std::int32_t top { 0 };
    std::int32_t right { 0 };
    std::int32_t bottom { 0 };
};

struct POINT {
    std::int32_t x { 0 };
    std::int32_t y { 0 };
};

// Interfaces the display object answers to through QueryInterface.
extern const GUID IID_IDirect3D7;

// The widest and tallest surface CreateSurface makes.
constexpr std::uint32_t MAX_SURFACE_SIZE = 16384;

// Enumeration flags of DirectDrawEnumerateEx.
constexpr std::uint32_t DDENUM_ATTACHEDSECONDARYDEVICES = 0x1;
constexpr std::uint32_t DDENUM_DETACHEDSECONDARYDEVICES = 0x2;
constexpr std::uint32_t DDENUM_NONDISPLAYDEVICES = 0x4;

// Cooperative levels.
constexpr std::uint32_t DDSCL_FULLSCREEN = 0x1;
constexpr std::uint32_t DDSCL_ALLOWREBOOT = 0x2;
constexpr std::uint32_t DDSCL_NORMAL = 0x8;
constexpr std::uint32_t DDSCL_EXCLUSIVE = 0x10;
constexpr std::uint32_t DDSCL_FPUSETUP = 0x200;

// DDCAPS::dwCaps2.
constexpr std::uint32_t DDCAPS2_CANRENDERWINDOWED = 0x80000;

// DDSURFACEDESC2::dwFlags.
constexpr std::uint32_t DDSD_CAPS = 0x1;
constexpr std::uint32_t DDSD_HEIGHT = 0x2;
constexpr std::uint32_t DDSD_WIDTH = 0x4;
constexpr std::uint32_t DDSD_PITCH = 0x8;
constexpr std::uint32_t DDSD_BACKBUFFERCOUNT = 0x20;
constexpr std::uint32_t DDSD_PIXELFORMAT = 0x1000;
constexpr std::uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr std::uint32_t DDSD_REFRESHRATE = 0x40000;
constexpr std::uint32_t DDSD_TEXTURESTAGE = 0x100000;

// DDSCAPS2::dwCaps.
constexpr std::uint32_t DDSCAPS_BACKBUFFER = 0x4;
constexpr std::uint32_t DDSCAPS_COMPLEX = 0x8;
constexpr std::uint32_t DDSCAPS_FLIP = 0x10;
constexpr std::uint32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr std::uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr std::uint32_t DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr std::uint32_t DDSCAPS_TEXTURE = 0x1000;
constexpr std::uint32_t DDSCAPS_3DDEVICE = 0x2000;
constexpr std::uint32_t DDSCAPS_VIDEOMEMORY = 0x4000;
constexpr std::uint32_t DDSCAPS_ZBUFFER = 0x20000;
constexpr std::uint32_t DDSCAPS_MIPMAP = 0x400000;
// DDSCAPS2::dwCaps2.
constexpr std::uint32_t DDSCAPS2_TEXTUREMANAGE = 0x10;

// DDPIXELFORMAT::dwFlags.
constexpr std::uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr std::uint32_t DDPF_FOURCC = 0x4;
constexpr std::uint32_t DDPF_RGB = 0x40;
constexpr std::uint32_t DDPF_ZBUFFER = 0x400;
constexpr std::uint32_t DDPF_STENCILBUFFER = 0x4000;
constexpr std::uint32_t DDPF_LUMINANCE = 0x20000;
constexpr std::uint32_t DDPF_BUMPLUMINANCE = 0x40000;
constexpr std::uint32_t DDPF_BUMPDUDV = 0x80000;

// Flip, Blt, Lock and WaitForVerticalBlank flags.
constexpr std::uint32_t DDFLIP_WAIT = 0x1;
constexpr std::uint32_t DDFLIP_NOVSYNC = 0x8;
constexpr std::uint32_t DDBLT_WAIT = 0x1000000;
constexpr std::uint32_t DDLOCK_WAIT = 0x1;
constexpr std::uint32_t DDWAITVB_BLOCKBEGIN = 0x1;

struct DDPIXELFORMAT {
    std::uint32_t dwSize { 32 };
    std::uint32_t dwFlags { 0 };
    std::uint32_t dwFourCC { 0 };
    union {
        std::uint32_t dwRGBBitCount { 0 };
        std::uint32_t dwZBufferBitDepth;
    };
    union {
        std::uint32_t dwRBitMask { 0 };
        std::uint32_t dwStencilBitDepth;
    };
    union {
        std::uint32_t dwGBitMask { 0 };
        std::uint32_t dwZBitMask;
    };
    union {
        std::uint32_t dwBBitMask { 0 };
        std::uint32_t dwStencilBitMask;
    };
    std::uint32_t dwRGBAlphaBitMask { 0 };
};

struct DDSCAPS2 {
    std::uint32_t dwCaps { 0 };
    std::uint32_t dwCaps2 { 0 };
    std::uint32_t dwCaps3 { 0 };
    std::uint32_t dwCaps4 { 0 };
};

struct DDSURFACEDESC2 {
    std::uint32_t dwSize { 124 };
    std::uint32_t dwFlags { 0 };
    std::uint32_t dwHeight { 0 };
    std::uint32_t dwWidth { 0 };
    std::int32_t lPitch { 0 };
    std::uint32_t dwBackBufferCount { 0 };
    std::uint32_t dwMipMapCount { 0 };
    std::uint32_t dwRefreshRate { 0 };
    void* lpSurface { nullptr };
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS2 ddsCaps;
    std::uint32_t dwTextureStage { 0 };
};

struct DDCAPS {
    std::uint32_t dwSize { 380 };
    std::uint32_t dwCaps { 0 };
    std::uint32_t dwCaps2 { 0 };
    std::uint32_t dwVidMemTotal { 0 };
    std::uint32_t dwVidMemFree { 0 };
};

// The desktop's current settings, as the display reports them.
struct DEVMODE {
    std::uint32_t dmSize { 156 };
    std::uint32_t dmBitsPerPel { 0 };
    std::uint32_t dmPelsWidth { 0 };
    std::uint32_t dmPelsHeight { 0 };
    std::uint32_t dmDisplayFrequency { 0 };
};

class Counted
{
public:
    Counted() = default;
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

    std::uint32_t AddRef() { return ++m_refs; }
    // The count after the release; the object is gone when it is 0.
    std::uint32_t Release();

protected:
    virtual ~Counted() = default;

private:
    std::uint32_t m_refs { 1 };
};

class IDirectDrawClipper : public Counted
{
public:
    HRESULT SetHWnd(std::uint32_t flags, Window* window);
    Window* GetWindow() const { return m_window; }

private:
    Window* m_window { nullptr };
};

class IDirectDrawSurface7;
class DirectDrawDisplay;

class IDirectDraw7 : public Counted
{
public:
    using ModeCallback = std::function<bool(const DDSURFACEDESC2& mode)>;

    HRESULT QueryInterface(const GUID& iid, void** out);
    HRESULT GetCaps(DDCAPS* hardware, DDCAPS* emulation);
    HRESULT EnumDisplayModes(std::uint32_t flags, const DDSURFACEDESC2* filter, const ModeCallback& callback);
    HRESULT SetCooperativeLevel(Window* window, std::uint32_t flags);
    HRESULT GetDisplayMode(DDSURFACEDESC2* out);
    HRESULT SetDisplayMode(
        std::uint32_t width, std::uint32_t height, std::uint32_t bpp, std::uint32_t refreshRate, std::uint32_t flags);
    HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** out, void* outer);
    HRESULT CreateClipper(std::uint32_t flags, IDirectDrawClipper** out, void* outer);
    HRESULT TestCooperativeLevel();
    HRESULT RestoreAllSurfaces();
    HRESULT WaitForVerticalBlank(std::uint32_t flags, void* event);

    // The layer's own state behind this object; for the rest of the layer.
    DirectDrawDisplay* Display() const { return m_display; }

protected:
    friend HRESULT DirectDrawCreateEx(const GUID* guid, IDirectDraw7** out, const GUID& iid, void* outer);
    IDirectDraw7();
    ~IDirectDraw7() override;

    DirectDrawDisplay* m_display { nullptr };
};

class IDirectDrawSurface7 : public Counted
{
public:
    HRESULT GetAttachedSurface(const DDSCAPS2* caps, IDirectDrawSurface7** out);
    HRESULT AddAttachedSurface(IDirectDrawSurface7* surface);
    HRESULT GetSurfaceDesc(DDSURFACEDESC2* out);
    HRESULT Flip(IDirectDrawSurface7* targetOverride, std::uint32_t flags);
    // A null rectangle means the whole surface. A blit to the primary surface presents. A blit
    // into a texture takes a source of the texture's size and format, or, for A8R8G8B8 and
    // X8R8G8B8, of the same format with red and blue traded (red in the low byte), which is
    // the texel order the driver copies fastest.
    HRESULT Blt(
        const RECT* destRect, IDirectDrawSurface7* source, const RECT* sourceRect, std::uint32_t flags, void* fx);
    HRESULT Lock(const RECT* rect, DDSURFACEDESC2* desc, std::uint32_t flags, void* event);
    HRESULT Unlock(const RECT* rect);
    HRESULT SetClipper(IDirectDrawClipper* clipper);
    HRESULT IsLost();
    HRESULT Restore();

    struct Impl;
    Impl* GetImpl() const { return m_impl; }

protected:
    friend class IDirectDraw7;
    friend struct SurfaceFactory;
    IDirectDrawSurface7();
    ~IDirectDrawSurface7() override;

    Impl* m_impl { nullptr };
};

using DDEnumCallback = std::function<bool(GUID* guid, const char* description, const char* name, void* monitor)>;

HRESULT DirectDrawEnumerateEx(const DDEnumCallback& callback, std::uint32_t flags);
HRESULT DirectDrawCreateEx(const GUID* guid, IDirectDraw7** out, const GUID& iid, void* outer);
extern const GUID IID_IDirectDraw7;

// The desktop as the display layer sees it (a test display when one is set).
bool EnumCurrentDisplaySettings(DEVMODE* out);
void GetDesktopRect(RECT* out);
// Client area of a window (origin 0, 0) and its conversion to desktop coordinates.
bool GetClientRect(Window* window, RECT* out);
bool ClientToScreen(Window* window, POINT* point);

} // namespace platform
