// The Direct3D 7 back end: display side and render states.
//
// At start the drivers are listed with their devices and the display modes each device can
// render in. A device is chosen once (hardware first, software after a failure) and a display
// mode each time the display is created: full screen in the configured mode, or a window of
// the configured size, or the largest 4:3 mode that fits the desktop when the configured one
// does not. Creating the display makes the display object, the surfaces, the device and its
// depth buffer; releasing it undoes all of that, and a reset does both in turn, telling the
// device objects about the loss and the restore around it.
//
// Every frame the device is tested: a lost exclusive mode stops presenting until the
// surfaces are restored, and a desktop mode change under a windowed display (or a failed
// restore) asks for a reset. Render states go to the device on every call; the only state
// kept here are the lighting and blending flags the coloured draw restores.

#include "engine/render/RenderSystem_D3D7.h"

#include "engine/core/cApplication.h"
#include "engine/core/cLog.h"
#include "engine/render/D3DErrors.h"
#include "engine/render/IndexBuffer_D3D7.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/VertexBuffer_D3D7.h"

#include <algorithm>

using namespace platform;

// These have external linkage, so other source files can declare and use them. CreateDisplay fills
// the three interface pointers and ReleaseDisplay sets them back to null, so a copy kept across a
// reset would point at a released object.
IDirectDraw7* m_directdraw = nullptr;
IDirect3D7* m_d3d = nullptr;
IDirect3DDevice7* m_device = nullptr;
// Copied from the chosen device's record by CreateDisplay. ResetRenderStates takes its number of
// texture stages from here.
D3DDEVICEDESC7 m_device_desc;
// The pair of buffers that DrawCurrentBuffers draws from. While either is null, a draw is refused
// with an error code.
VertexBuffer_D3D7* m_current_vertex_buffer = nullptr;
IndexBuffer_D3D7* m_current_index_buffer = nullptr;
// One entry per texture stage of the current device. The vector is allocated and never deleted, so
// it remains usable while other static objects are being destroyed.
std::vector<Texture2D*>& m_stage_textures = *new std::vector<Texture2D*>();

namespace {

constexpr const char* kDots = "........................................................";

// Null becomes an empty string and longer text is cut to 63 characters, so a 70-character driver
// name loses its last 7.
std::string Truncated(const char* text)
{
    std::string s = text ? text : "";
    if (s.size() > 63)
        s.resize(63);
    return s;
}

// The desktop's own mode replaces the configured one only when the desktop is wide and full screen
// is asked for. A window keeps the configured size even on a wide desktop.
VideoMode WantedMode()
{
    const RenderSettings& s = GetRenderSettings();
    return (s.wide_desktop && s.video_fullscreen) ? s.desktop_video_mode : s.m_video_mode;
}

Window* AppWindow()
{
    return cApplication::Instance()->GetWindow();
}

} // namespace

// Engine factors 4 and 5 give the usual transparency: source times its alpha plus destination
// times the rest. A number above 10 becomes zero and removes that side of the blend.
D3DBLEND GetBlendD3D(std::uint32_t blend)
{
    switch (blend) {
    case 0:
    case 1:
        return D3DBLEND_ONE;
    case 2:
        return D3DBLEND_DESTCOLOR;
    case 3:
        return D3DBLEND_INVDESTCOLOR;
    case 4:
        return D3DBLEND_SRCALPHA;
    case 5:
        return D3DBLEND_INVSRCALPHA;
    case 6:
        return D3DBLEND_DESTALPHA;
    case 7:
        return D3DBLEND_INVDESTALPHA;
    case 8:
        return D3DBLEND_SRCALPHASAT;
    case 9:
        return D3DBLEND_SRCCOLOR;
    case 10:
        return D3DBLEND_INVSRCCOLOR;
    default:
        return D3DBLEND_ZERO;
    }
}

// Only 1 and 2 cull; any other mode draws both sides.
D3DCULL GetCullModeD3D(std::uint32_t mode)
{
    return mode == 1 ? D3DCULL_CW : mode == 2 ? D3DCULL_CCW : D3DCULL_NONE;
}

D3DTEXTUREADDRESS GetTextureAdressD3D(bool wrap)
{
    return wrap ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP;
}

// Each channel is scaled, clamped and then truncated, so 0.5 becomes 127 and opaque black becomes
// 0xFF000000. The clamp comes before the conversion because a negative or too large value would
// not fit the channel and could spill into its neighbours.
D3DCOLOR PackColorARGB(const Color& color)
{
    auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v * 255.0f, 0.0f, 255.0f)); };
    return channel(color.a) << 24 | channel(color.r) << 16 | channel(color.g) << 8 | channel(color.b);
}

// ---- construction and the driver list ----------------------------------------------------

RenderSystem_D3D7::RenderSystem_D3D7()
{
    LOG_INFO("\nInitialization of m_d3d subsystem...");
    // The order matters: the device is chosen from the driver list, and the render states need a
    // device to be sent to. During construction the virtual ResetRenderStates call resolves to
    // this class's version.
    BuildDriverList();
    CreateWithFallback(true);
    m_surfaces_ready = true;
    ResetRenderStates();
    LOG_INFO(" ");
}

RenderSystem_D3D7::~RenderSystem_D3D7()
{
    LOG_WARNING("\nm_d3d Subsystem destroying:");
    // Device objects hear of the loss while the device still exists, because ReleaseDisplay treats
    // a reference left on the device as fatal.
    DeviceObject::NotifyDeviceLost();
    ReleaseDisplay();
}

// Opens each driver briefly, records its capabilities, modes and devices, and closes it again. The
// interfaces made here are temporary; CreateDisplay opens the chosen driver anew. Returning true
// from a callback continues the enumeration, so a driver that fails to open or has no Direct3D 7
// is passed over.
void RenderSystem_D3D7::BuildDriverList()
{
    LOG_INFO("...Building device list...");
    DirectDrawEnumerateEx(
        [this](GUID* guid, const char* description, const char*, void*) {
            IDirectDraw7* dd = nullptr;
            if (Failed(DirectDrawCreateEx(guid, &dd, IID_IDirectDraw7, nullptr)))
                return true;
            void* d3dOut = nullptr;
            if (Failed(dd->QueryInterface(IID_IDirect3D7, &d3dOut))) {
                dd->Release();
                return true;
            }
            auto* d3d = static_cast<IDirect3D7*>(d3dOut);
            // Records are held by pointer because guid_ptr points into the record itself. A record
            // stored by value would move when the vector grows and leave that pointer behind.
            m_drivers.push_back(std::make_unique<DriverRecord>());
            DriverRecord& driver = *m_drivers.back();
            driver.description = Truncated(description);
            dd->GetCaps(&driver.hardware_caps, &driver.emulation_caps);
            // DirectDraw passes a null GUID for the primary display driver, so a null guid_ptr
            // marks that driver from here on.
            if (guid) {
                driver.guid = *guid;
                driver.guid_ptr = &driver.guid;
            }
            // Only the primary driver can qualify, and ChooseDevice passes over drivers without
            // this flag.
            driver.renders_windowed = !driver.guid_ptr && (driver.hardware_caps.dwCaps2 & DDCAPS2_CANRENDERWINDOWED);
            EnumCurrentDisplaySettings(&driver.current_settings);
            dd->EnumDisplayModes(0, nullptr, [&driver](const DDSURFACEDESC2& mode) {
                // Both limits must be met: 640x400 is kept, 640x350 and 512x768 are not.
                if (mode.dwWidth >= 640 && mode.dwHeight >= 400)
                    driver.display_modes.push_back(mode);
                return true;
            });
            // Largest first, and the deeper format first at equal size: 1024x768 at 32 bits, then
            // 1024x768 at 16, then 800x600. Sorting has to be finished before the devices are
            // listed, since their mode entries keep pointers to elements of this vector;
            // reordering or growing it afterwards would make them refer to the wrong mode or to
            // freed memory.
            std::stable_sort(driver.display_modes.begin(), driver.display_modes.end(),
                [](const DDSURFACEDESC2& a, const DDSURFACEDESC2& b) {
                    if (a.dwWidth != b.dwWidth)
                        return a.dwWidth > b.dwWidth;
                    if (a.dwHeight != b.dwHeight)
                        return a.dwHeight > b.dwHeight;
                    return a.ddpfPixelFormat.dwRGBBitCount > b.ddpfPixelFormat.dwRGBBitCount;
                });
            d3d->EnumDevices([&driver](const char* deviceDescription, const char* name, const D3DDEVICEDESC7& desc) {
                auto device = std::make_unique<DeviceRecord>();
                device->name = Truncated(name);
                device->description = Truncated(deviceDescription);
                device->device_desc = desc;
                device->guid = desc.deviceGUID;
                // Points into the record on the heap, so it stays valid when the unique_ptr is
                // moved into the driver's list.
                device->guid_ptr = &device->guid;
                device->hardware_rasterization = (desc.dwDevCaps & D3DDEVCAPS_HWRASTERIZATION) != 0;
                // Software devices are recorded for the primary driver alone; on a secondary
                // driver they are skipped.
                if (driver.guid_ptr && !device->hardware_rasterization)
                    return true;
                for (const DDSURFACEDESC2& mode : driver.display_modes) {
                    const std::uint32_t depth = mode.ddpfPixelFormat.dwRGBBitCount;
                    // Translates the mode's depth into the flag the device uses to report which
                    // depths it can render. An 8-bit mode maps to 0 and is dropped, as is a depth
                    // the device does not list.
                    const std::uint32_t needed = depth == 32 ? DDBD_32
                        : depth == 24                        ? DDBD_24
                        : depth == 16                        ? DDBD_16
                                                             : 0;
                    if (needed == 0 || (desc.dwDeviceRenderBitDepth & needed) == 0)
                        continue;
                    // A 24-bit mode is entered as 32, so a configured depth of 32 matches it too.
                    // The true depth stays reachable through the pointer to the mode's
                    // description, which CreateDisplay uses when it switches modes.
                    device->modes.push_back(std::make_unique<ModeEntry>(
                        ModeEntry { mode.dwWidth, mode.dwHeight, depth == 16 ? 16u : 32u, &mode }));
                }
                // A device with no usable mode is not moved into the list and is destroyed when
                // the callback returns.
                if (!device->modes.empty())
                    driver.devices.push_back(std::move(device));
                return true;
            });
            d3d->Release();
            dd->Release();
            return true;
        },
        DDENUM_ATTACHEDSECONDARYDEVICES | DDENUM_DETACHEDSECONDARYDEVICES | DDENUM_NONDISPLAYDEVICES);
    // Looks at the first driver listed, which must have at least one usable device for start-up to
    // go on.
    if (m_drivers.empty() || m_drivers.front()->devices.empty())
        LOG_FATAL("RenderSystem_D3D7: Failed to find any compatible m_d3d devices");
}

// Sorts the devices of window-capable drivers into four classes and takes the best one filled:
// hardware with transform and lighting, other hardware, software, then the reference device. With
// forceSoftware the two hardware classes are left out.
void RenderSystem_D3D7::ChooseDevice(bool forceSoftware)
{
    struct Candidate {
        DriverRecord* driver { nullptr };
        DeviceRecord* device { nullptr };
    };
    Candidate tnl, hardware, software, reference;
    for (const auto& driver : m_drivers) {
        if (!driver->renders_windowed)
            continue;
        for (const auto& device : driver->devices) {
            const Candidate c { driver.get(), device.get() };
            // A later device of the same class overwrites an earlier one, so the last one listed
            // represents its class.
            if (device->hardware_rasterization)
                (device->guid == IID_IDirect3DTnLHalDevice ? tnl : hardware) = c;
            else
                (device->guid == IID_IDirect3DRefDevice ? reference : software) = c;
        }
    }
    Candidate chosen;
    // A null entry stands for a class ruled out by forceSoftware, which is why the pointer is
    // tested before the device it leads to.
    for (const Candidate* c :
        { forceSoftware ? nullptr : &tnl, forceSoftware ? nullptr : &hardware, &software, &reference }) {
        if (c && c->device) {
            chosen = *c;
            break;
        }
    }
    if (!chosen.device)
        LOG_FATAL("RenderSystem_D3D7: Failed to find any compatible m_d3d devices");
    // Both links are set together, because GetChosenDevice goes from the driver to its chosen
    // device.
    chosen.driver->chosen_device = chosen.device;
    m_chosen_driver = chosen.driver;
}

// Leaves one of three results in the device record. A mode with full_screen set means exclusive
// display in that mode; a null mode means a window of the wanted size; a mode with full_screen
// clear means a window with that mode's size.
void RenderSystem_D3D7::ChooseDisplayMode()
{
    DeviceRecord& device = *GetChosenDevice();
    // The record survives resets, so the previous choice is wiped before a new one is made.
    device.chosen_mode = nullptr;
    device.full_screen = false;
    RECT screen;
    GetDesktopRect(&screen);
    const std::int32_t screenW = screen.right - screen.left;
    const std::int32_t screenH = screen.bottom - screen.top;
    const VideoMode wanted = WantedMode();

    if (GetRenderSettings().video_fullscreen) {
        for (const auto& entry : device.modes) {
            if (static_cast<std::int32_t>(entry->width) == wanted.x_size
                && static_cast<std::int32_t>(entry->height) == wanted.y_size
                && static_cast<std::int32_t>(entry->bpp) == wanted.bpp) {
                device.chosen_mode = entry.get();
                device.full_screen = true;
                return;
            }
        }
        // No mode is exactly the wanted one: run windowed by the rules below rather than
        // in a mode nobody asked for.
    }
    // Both sides must be strictly smaller than the desktop. 1024x768 on a 1920x1080 desktop
    // returns here with a null mode, while 1920x1080 on the same desktop goes on to the search.
    if (wanted.x_size < screenW && wanted.y_size < screenH)
        return;
    // A candidate has to be smaller than the desktop and larger than the best so far in both
    // directions. On a 1280x1024 desktop 1152x864 is accepted, and 1024x768, coming later in the
    // sorted list, cannot replace it. The starting values rule out 640x480 itself; if nothing
    // qualifies, the mode stays null.
    std::int32_t bestW = 640, bestH = 480;
    for (const auto& entry : device.modes) {
        const auto w = static_cast<std::int32_t>(entry->width);
        const auto h = static_cast<std::int32_t>(entry->height);
        if (w % 4 == 0 && h % 3 == 0 && w < screenW && h < screenH && w > bestW && h > bestH) {
            device.chosen_mode = entry.get();
            bestW = w;
            bestH = h;
        }
    }
}

// ---- creating and releasing the display ---------------------------------------------------

bool RenderSystem_D3D7::CreateDisplay(bool logCapabilities)
{
    // Any failure from here on returns false and leaves what was already made in the globals and
    // members. CreateWithFallback then calls ReleaseDisplay, which skips the pointers that are
    // still null.
    ChooseDisplayMode();
    const DriverRecord& driver = *m_chosen_driver;
    const DeviceRecord& device = *driver.chosen_device;
    const RenderSettings& settings = GetRenderSettings();
    Window* window = AppWindow();

    LOG_INFO("...Creating DirectDraw...");
    if (Failed(DirectDrawCreateEx(driver.guid_ptr, &m_directdraw, IID_IDirectDraw7, nullptr))) {
        LOG_ERROR("Failed to create DirectDraw\n");
        return false;
    }

    LOG_INFO("......Setting cooperative level...");
    // Exclusive access has to be obtained before the display mode is changed and before a flipping
    // primary surface is created further down.
    const std::uint32_t cooperation = (device.full_screen && settings.video_fullscreen)
        ? DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE | DDSCL_FPUSETUP
        : DDSCL_NORMAL | DDSCL_FPUSETUP;
    if (Failed(m_directdraw->SetCooperativeLevel(window, cooperation))) {
        LOG_ERROR("Failed to set DirectDraw cooperative level");
        return false;
    }

    DDSURFACEDESC2 current;
    // Palette modes of 8 bits or fewer are refused.
    if (Failed(m_directdraw->GetDisplayMode(&current)) || current.ddpfPixelFormat.dwRGBBitCount <= 8) {
        LOG_ERROR("Invalid DirectDraw display mode");
        return false;
    }

    LOG_INFO("......Creating screen buffers...");
    // Only the search for a smaller mode or an exact full-screen match gives a mode here;
    // otherwise the size comes straight from the settings.
    const ModeEntry* mode = device.chosen_mode;
    const VideoMode wanted = WantedMode();
    const std::int32_t width = mode ? static_cast<std::int32_t>(mode->width) : wanted.x_size;
    const std::int32_t height = mode ? static_cast<std::int32_t>(mode->height) : wanted.y_size;
    const auto desktopW = static_cast<std::int32_t>(driver.current_settings.dmPelsWidth);
    const auto desktopH = static_cast<std::int32_t>(driver.current_settings.dmPelsHeight);
    // Centres the window using the desktop size recorded when the drivers were listed: 1024x768 on
    // 1920x1080 starts at 448, 156. This comes before the surfaces, since presenting in a window
    // copies to its client area.
    cApplication::Instance()->SetWindowMode(
        (desktopW - width) / 2, (desktopH - height) / 2, width, height, mode ? device.full_screen : false);
    // ChooseDisplayMode sets full_screen only along with a mode, so the pointer is not null here.
    // The depth is read from the mode's description because the entry may say 32 for a 24-bit
    // mode.
    if (device.full_screen
        && Failed(m_directdraw->SetDisplayMode(
            mode->width, mode->height, mode->desc->ddpfPixelFormat.dwRGBBitCount, mode->desc->dwRefreshRate, 0))) {
        LOG_ERROR("Failed to set display mode");
        return false;
    }

    DDSURFACEDESC2 primary;
    primary.dwFlags = DDSD_CAPS;
    primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    // Full screen uses a flipping chain with one back buffer. In a window the primary surface is
    // the visible desktop, so a separate back buffer is made below and copied onto it by Present.
    if (device.full_screen) {
        primary.dwFlags |= DDSD_BACKBUFFERCOUNT;
        primary.dwBackBufferCount = 1;
        primary.ddsCaps.dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
    }
    if (Failed(m_directdraw->CreateSurface(&primary, &m_primary_surface, nullptr))) {
        LOG_ERROR("Failed to create primary surface");
        return false;
    }

    if (device.full_screen) {
        // The attached surface comes with a reference of its own, released with the display.
        DDSCAPS2 caps;
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        if (Failed(m_primary_surface->GetAttachedSurface(&caps, &m_back_buffer))) {
            LOG_ERROR("Failed to create back buffer");
            return false;
        }
    } else {
        // The clipper confines copies to the visible part of the window, so Present does not draw
        // over other windows. The primary surface holds its own reference after SetClipper, hence
        // the release here.
        IDirectDrawClipper* clipper = nullptr;
        if (Failed(m_directdraw->CreateClipper(0, &clipper, nullptr))) {
            LOG_ERROR("Failed to create clipper");
            return false;
        }
        clipper->SetHWnd(0, window);
        m_primary_surface->SetClipper(clipper);
        clipper->Release();
        DDSURFACEDESC2 back;
        back.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        back.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
        back.dwWidth = static_cast<std::uint32_t>(width);
        back.dwHeight = static_cast<std::uint32_t>(height);
        if (Failed(m_directdraw->CreateSurface(&back, &m_back_buffer, nullptr))) {
            LOG_ERROR("Failed to create back buffer");
            return false;
        }
    }
    // The real size and depth of the back buffer, as opposed to those requested, set the viewport
    // and the depth buffer below.
    m_back_buffer->GetSurfaceDesc(&m_back_buffer_desc);

    LOG_INFO("...Creating m_d3d...");
    void* d3dOut = nullptr;
    if (Failed(m_directdraw->QueryInterface(IID_IDirect3D7, &d3dOut))) {
        LOG_ERROR("Failed to create m_d3d");
        return false;
    }
    m_d3d = static_cast<IDirect3D7*>(d3dOut);

    LOG_INFO("...Creating m_d3d device...");
    // The back buffer becomes the render target, which is why both branches above ask for the 3D
    // device capability on their surfaces.
    if (Failed(m_d3d->CreateDevice(device.guid, m_back_buffer, &m_device))) {
        LOG_ERROR("Failed to create m_d3d device");
        return false;
    }

    LOG_INFO("......Setting viewport...");
    const D3DVIEWPORT7 viewport { 0, 0, m_back_buffer_desc.dwWidth, m_back_buffer_desc.dwHeight, 0.0f, 1.0f };
    if (Failed(m_device->SetViewport(&viewport))) {
        LOG_ERROR("Failed to set viewport");
        return false;
    }

    LOG_INFO("......Creating Z Buffer...");
    // Devices that remove hidden surfaces without a depth buffer report this capability and get
    // none.
    if ((device.device_desc.dpcTriCaps.dwRasterCaps & D3DPRASTERCAPS_ZBUFFERLESSHSR) == 0) {
        const std::uint32_t backDepth = m_back_buffer_desc.ddpfPixelFormat.dwRGBBitCount;
        DDPIXELFORMAT matching, sixteen;
        bool haveMatching = false, haveSixteen = false;
        // Remembers the first format as deep as the back buffer and the first 16-bit one as a
        // substitute. For a 32-bit back buffer, formats of 16, 24 and 32 bits give the 32-bit one,
        // while 16 and 24 alone give the 16-bit one.
        m_d3d->EnumZBufferFormats(device.guid, [&](const DDPIXELFORMAT& format) {
            if (!haveMatching && format.dwZBufferBitDepth == backDepth) {
                matching = format;
                haveMatching = true;
            }
            if (!haveSixteen && format.dwZBufferBitDepth == 16) {
                sixteen = format;
                haveSixteen = true;
            }
            return true;
        });
        if (!haveMatching && !haveSixteen) {
            LOG_ERROR("Failed to create Z Buffer");
            return false;
        }
        DDSURFACEDESC2 z;
        z.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        // Hardware devices need their depth buffer in video memory; the software ones work in
        // system memory.
        const bool hal = device.guid == IID_IDirect3DHALDevice || device.guid == IID_IDirect3DTnLHalDevice;
        z.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | (hal ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
        z.dwWidth = m_back_buffer_desc.dwWidth;
        z.dwHeight = m_back_buffer_desc.dwHeight;
        z.ddpfPixelFormat = haveMatching ? matching : sixteen;
        if (Failed(m_directdraw->CreateSurface(&z, &m_depth_buffer, nullptr))
            || Failed(m_back_buffer->AddAttachedSurface(m_depth_buffer))) {
            LOG_ERROR("Failed to create Z Buffer");
            return false;
        }
        // The depth buffer was attached after the device was created, so the target is set again
        // to make the device take it up.
        if (Failed(m_device->SetRenderTarget(m_back_buffer, 0))) {
            LOG_ERROR("Failed to set render target");
            return false;
        }
    }

    if (logCapabilities) {
        LOG_INFO("%s", kDots);
        LOG_INFO("......Capabilities:");
    }
    // Must be in place before ResetRenderStates, which loops over this number of stages and writes
    // to the table at each index. Assigning also clears entries left from the previous device.
    m_device_desc = device.device_desc;
    m_stage_textures.assign(m_device_desc.wMaxSimultaneousTextures, nullptr);
    if (logCapabilities) {
        LOG_INFO(".........Maximal texture units: %u", static_cast<unsigned>(m_device_desc.wMaxSimultaneousTextures));
        LOG_INFO(".........Maximal texture size: %ux%u", static_cast<unsigned>(m_device_desc.dwMaxTextureWidth),
            static_cast<unsigned>(m_device_desc.dwMaxTextureHeight));
        LOG_INFO(".........Maximal texture anisotropy: %u", static_cast<unsigned>(m_device_desc.dwMaxAnisotropy));
    }
    return true;
}

void RenderSystem_D3D7::CreateWithFallback(bool logCapabilities)
{
    // The choice is kept for later resets, so once the software device has been taken a reset does
    // not go back to hardware.
    if (!m_chosen_driver)
        ChooseDevice(false);
    if (CreateDisplay(logCapabilities))
        return;
    // What the failed attempt made is released before the next one starts.
    ReleaseDisplay();
    // ReleaseDisplay frees interfaces but not the driver records, so the device that failed can
    // still be asked what kind it was. A failed software device has no further substitute and ends
    // in the fatal error.
    if (GetChosenDevice()->hardware_rasterization) {
        LOG_WARNING("......RenderSystem_D3D7: Switching to the software rasterizer");
        ChooseDevice(true);
        // Capabilities are logged even during a reset, because this is a different device from the
        // one logged before.
        if (CreateDisplay(true))
            return;
        ReleaseDisplay();
    }
    LOG_FATAL("RenderSystem_D3D7: Failed to create m_d3d device");
}

// Undoes CreateDisplay from the newest object back: device, surfaces, Direct3D, DirectDraw.
// Pointers are tested and then set to null, so it also works on a half-made display or when
// nothing exists.
void RenderSystem_D3D7::ReleaseDisplay()
{
    // Gives up exclusive mode first, while the DirectDraw object is still there to do it.
    if (m_directdraw)
        m_directdraw->SetCooperativeLevel(AppWindow(), DDSCL_NORMAL);
    LOG_WARNING("...Releasing device...");
    std::uint32_t deviceCount = 0;
    // Release returns the number of references that remain, which is 0 when nobody else holds the
    // device.
    if (m_device)
        deviceCount = m_device->Release();
    m_device = nullptr;
    LOG_WARNING("...Releasing surfaces...");
    for (IDirectDrawSurface7** surface : { &m_back_buffer, &m_depth_buffer, &m_primary_surface }) {
        if (*surface)
            (*surface)->Release();
        *surface = nullptr;
    }
    LOG_WARNING("...Releasing m_d3d...");
    if (m_d3d)
        m_d3d->Release();
    m_d3d = nullptr;
    LOG_WARNING("...Releasing DirectDraw...");
    std::uint32_t directDrawCount = 0;
    if (m_directdraw)
        directDrawCount = m_directdraw->Release();
    m_directdraw = nullptr;
    // The table keeps its length, but its entries no longer name textures bound to the released
    // device.
    std::fill(m_stage_textures.begin(), m_stage_textures.end(), nullptr);
    // The counts are judged last, after everything has been let go. The device is reported ahead
    // of DirectDraw, so one message appears even when both are still held.
    if (deviceCount > 0)
        LOG_FATAL("RenderSystem_D3D7: device object is still referenced");
    else if (directDrawCount > 0)
        LOG_FATAL("RenderSystem_D3D7: DirectDraw object is still referenced");
}

// ---- display state ------------------------------------------------------------------------

const ModeEntry* RenderSystem_D3D7::CheckVideoMode()
{
    const ModeEntry* mode = RenderSystem::CheckVideoMode();
    // Raised on every call, even when the mode matches. Reset sends its lost and restore notices
    // only while this flag is up.
    m_device_objects_need_restore = true;
    return mode;
}

// Runs in a fixed order: device objects told of the loss, display released and rebuilt, default
// states sent, device objects told of the restore. With RESET_DISPLAY alone the restore flag stays
// up, so a later call with RESET_DEVICE_OBJECTS still sends the restore notice.
void RenderSystem_D3D7::Reset(std::uint32_t flags)
{
    if (flags & RESET_DISPLAY) {
        LOG_WARNING("\nReseting m_d3d device:");
        if (m_device_objects_need_restore)
            DeviceObject::NotifyDeviceLost();
        LOG_WARNING("%s", kDots);
        ReleaseDisplay();
        LOG_WARNING("%s", kDots);
        CreateWithFallback(false);
        LOG_WARNING("%s", kDots);
        // A newly created device knows nothing of the earlier states, so the defaults are sent
        // again.
        ResetRenderStates();
    }
    if ((flags & RESET_DEVICE_OBJECTS) && m_device_objects_need_restore)
        DeviceObject::NotifyDeviceRestore();
    // Comes last because the base clears m_device_objects_need_restore, which both tests above
    // read.
    RenderSystem::Reset(flags);
}

// Reports 0 or another success code when drawing can go on, 1 when a reset is needed, and
// otherwise the failure code, which means waiting. The first success after a loss restores the
// surfaces; until then Present does nothing.
int RenderSystem_D3D7::TestDevice()
{
    HRESULT hr = m_directdraw->TestCooperativeLevel();
    if (Failed(hr)) {
        m_surfaces_ready = false;
        // A wrong display mode under a windowed setting will not mend by waiting, so it falls
        // through to the reset request. Other failures, such as lost exclusive mode, go back to
        // the caller and are tested again next time.
        if (!(hr == DDERR_WRONGMODE && !GetRenderSettings().video_fullscreen))
            return hr;
    } else {
        if (m_surfaces_ready)
            return 0;
        hr = m_directdraw->RestoreAllSurfaces();
        if (Succeeded(hr)) {
            m_surfaces_ready = true;
            return hr;
        }
    }
    // Reached when the desktop mode changed under a window or the surfaces could not be restored.
    // The first flag makes Reset send its notices, the second marks the display as needing a
    // change.
    m_device_objects_need_restore = true;
    m_mode_change_pending = true;
    return 1;
}

int RenderSystem_D3D7::BeginFrame()
{
    if (m_clear_flags != 0) {
        // The engine's clear bits have the same values as the Direct3D ones, so masking is enough:
        // the default 3 clears colour and depth. Depth is cleared to 1, the far end of the
        // viewport's range.
        const std::uint32_t d3d_clear_flags = m_clear_flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL);
        D3D_REPORT(m_device->Clear(0, nullptr, d3d_clear_flags, PackColorARGB(m_clear_color), 1.0f, 0),
            "m_device->Clear( 0, NULL, d3d_clear_flags, D3DRGBA(clear_color.x, clear_color.y, clear_color.z, "
            "clear_color.w), 1.0f, 0 )");
    }
    HRESULT hr = m_device->BeginScene();
    // Surfaces lost since TestDevice get one restore and one more attempt; the caller sees the
    // result of the second.
    if (hr == DDERR_SURFACELOST) {
        m_directdraw->RestoreAllSurfaces();
        hr = m_device->BeginScene();
    }
    return hr;
}

int RenderSystem_D3D7::EndFrame()
{
    // After a loss the result of the restore is returned, not the loss. The scene just ended is
    // not drawn again.
    const HRESULT hr = m_device->EndScene();
    if (hr == DDERR_SURFACELOST)
        return m_directdraw->RestoreAllSurfaces();
    return hr;
}

int RenderSystem_D3D7::Present()
{
    // Lost surfaces count as success here, so the frame is dropped quietly until TestDevice has
    // restored them.
    if (!m_surfaces_ready)
        return DD_OK;
    const bool vsync = GetRenderSettings().video_vsync;
    cApplication* app = cApplication::Instance();
    HRESULT hr;
    if (app->IsFullScreen()) {
        hr = m_primary_surface->Flip(nullptr, vsync ? DDFLIP_WAIT : DDFLIP_WAIT | DDFLIP_NOVSYNC);
    } else {
        // The primary surface covers the whole desktop, so the client area is converted to screen
        // coordinates. A 1024x768 client area at 448, 156 becomes the rectangle 448, 156, 1472,
        // 924, and the back buffer is stretched if its size differs.
        RECT client;
        GetClientRect(app->GetWindow(), &client);
        POINT topLeft { client.left, client.top };
        POINT bottomRight { client.right, client.bottom };
        ClientToScreen(app->GetWindow(), &topLeft);
        ClientToScreen(app->GetWindow(), &bottomRight);
        const RECT screen { topLeft.x, topLeft.y, bottomRight.x, bottomRight.y };
        // A copy is not tied to the screen refresh as a flip is, so the wait for the vertical
        // blank is made separately.
        if (vsync)
            m_directdraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
        hr = m_primary_surface->Blt(&screen, m_back_buffer, nullptr, 0, nullptr);
    }
    if (hr == DDERR_SURFACELOST)
        hr = m_directdraw->RestoreAllSurfaces();
    return hr;
}

// ---- render states ------------------------------------------------------------------------

void RenderSystem_D3D7::ResetRenderStates()
{
    // The base sends the common states through virtual setters, which arrive at this class's
    // versions and also bring the lighting and blending flags in line.
    RenderSystem::ResetRenderStates();
    const std::uint32_t stages = m_device_desc.wMaxSimultaneousTextures;
    // Every stage goes to the same defaults: no texture, linear filtering without mipmaps, wrapped
    // addressing, and the first set of texture coordinates passed through a two-component identity
    // transform.
    for (std::uint32_t i = 0; i < stages; ++i) {
        D3D_REPORT(m_device->SetTexture(i, nullptr), "m_device->SetTexture(i, NULL)");
        m_stage_textures[i] = nullptr;
        SetMaxAnisotropy(i, 1);
        SetTextureFilter(i, 1);
        SetTextureAddressU(i, true);
        SetTextureAddressV(i, true);
        SetTextureTransform(i, Matrix4::Identity);
        D3D_REPORT(m_device->SetTextureStageState(i, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2),
            "m_device->SetTextureStageState(i, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2)");
        D3D_REPORT(m_device->SetTextureStageState(i, D3DTSS_TEXCOORDINDEX, 0),
            "m_device->SetTextureStageState(i, D3DTSS_TEXCOORDINDEX, 0)");
        D3D_REPORT(m_device->SetTextureStageState(i, D3DTSS_COLOROP, D3DTOP_MODULATE),
            "m_device->SetTextureStageState(i, D3DTSS_COLOROP, D3DTOP_MODULATE)");
        D3D_REPORT(m_device->SetTextureStageState(i, D3DTSS_ALPHAARG1, D3DTA_TEXTURE),
            "m_device->SetTextureStageState(i, D3DTSS_ALPHAARG1, D3DTA_TEXTURE)");
        D3D_REPORT(m_device->SetTextureStageState(i, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE),
            "m_device->SetTextureStageState(i, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE)");
        // Stage 0 multiplies texture alpha by diffuse alpha; the later stages are kept out of the
        // alpha result.
        D3D_REPORT(m_device->SetTextureStageState(i, D3DTSS_ALPHAOP, i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE),
            "m_device->SetTextureStageState(i, D3DTSS_ALPHAOP, i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE )");
    }
    // The material used by lit drawing until DrawIndexedColored puts its own in place.
    D3DMATERIAL7 material;
    material.diffuse = { 1.0f, 1.0f, 1.0f, 1.0f };
    material.ambient = { 0.6f, 0.6f, 0.6f, 1.0f };
    material.specular = { 0.0f, 0.0f, 0.0f, 0.0f };
    material.emissive = { 0.0f, 0.0f, 0.0f, 1.0f };
    material.power = 0.0f;
    m_device->SetMaterial(&material);
    // With vertex colours off, lit geometry takes its colours from the material.
    D3D_REPORT(m_device->SetRenderState(D3DRENDERSTATE_COLORVERTEX, 0),
        "m_device->SetRenderState(D3DRENDERSTATE_COLORVERTEX, FALSE)");
}

void RenderSystem_D3D7::SetWorldTransform(const Matrix4& matrix)
{
    D3D_REPORT(m_device->SetTransform(D3DTRANSFORMSTATE_WORLD, matrix.m),
        "m_device->SetTransform(D3DTRANSFORMSTATE_WORLD, const_cast<D3DMATRIX*>(pm))");
}

void RenderSystem_D3D7::SetAmbientColor(const Color& color)
{
    m_device->SetRenderState(D3DRENDERSTATE_AMBIENT, PackColorARGB(color));
}

void RenderSystem_D3D7::SetBlendFunc(std::uint32_t source, std::uint32_t destination)
{
    D3D_REPORT(m_device->SetRenderState(D3DRENDERSTATE_SRCBLEND, GetBlendD3D(source)),
        "m_device->SetRenderState(D3DRENDERSTATE_SRCBLEND, GetBlendD3D(_src ) )");
    D3D_REPORT(m_device->SetRenderState(D3DRENDERSTATE_DESTBLEND, GetBlendD3D(destination)),
        "m_device->SetRenderState(D3DRENDERSTATE_DESTBLEND, GetBlendD3D(_dst))");
}

void RenderSystem_D3D7::SetMaxAnisotropy(std::uint32_t stage, std::uint32_t value)
{
    D3D_REPORT(m_device->SetTextureStageState(stage, D3DTSS_MAXANISOTROPY, value),
        "m_device->SetTextureStageState( _index, D3DTSS_MAXANISOTROPY, _anisotropy )");
}

void RenderSystem_D3D7::SetTextureFilter(std::uint32_t stage, std::uint32_t filter)
{
    // Filter 2 is the one that blends between mipmap levels; 1 and 0 use the top level alone. An
    // unknown number leaves the stage as it was.
    switch (filter) {
    case 2:
        // The setting only selects the kind of filter: the default 1 gives linear and 2 or more
        // gives anisotropic. The degree is a separate stage state set by SetMaxAnisotropy.
        if (GetRenderSettings().render_texture_anisotropy < 2) {
            D3D_REPORT(m_device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTFG_LINEAR),
                "m_device->SetTextureStageState(_index, D3DTSS_MAGFILTER, D3DTFG_LINEAR)");
            D3D_REPORT(m_device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTFN_LINEAR),
                "m_device->SetTextureStageState(_index, D3DTSS_MINFILTER, D3DTFN_LINEAR)");
        } else {
            D3D_REPORT(m_device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTFG_ANISOTROPIC),
                "m_device->SetTextureStageState(_index, D3DTSS_MAGFILTER, D3DTFG_ANISOTROPIC)");
            D3D_REPORT(m_device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTFN_ANISOTROPIC),
                "m_device->SetTextureStageState(_index, D3DTSS_MINFILTER, D3DTFN_ANISOTROPIC)");
        }
        D3D_REPORT(m_device->SetTextureStageState(stage, D3DTSS_MIPFILTER, D3DTFP_LINEAR),
            "m_device->SetTextureStageState(_index, D3DTSS_MIPFILTER, D3DTFP_LINEAR)");
        break;
    case 1:
        D3D_REPORT(m_device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTFG_LINEAR),
            "m_device->SetTextureStageState(_index, D3DTSS_MAGFILTER, D3DTFG_LINEAR)");
        D3D_REPORT(m_device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTFN_LINEAR),
            "m_device->SetTextureStageState(_index, D3DTSS_MINFILTER, D3DTFN_LINEAR)");
        D3D_REPORT(m_device->SetTextureStageState(stage, D3DTSS_MIPFILTER, D3DTFP_NONE),
            "m_device->SetTextureStageState(_index, D3DTSS_MIPFILTER, D3DTFP_NONE)");
        break;
    case 0:
        D3D_REPORT(m_device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTFG_POINT),
            "m_device->SetTextureStageState(_index, D3DTSS_MAGFILTER, D3DTFG_POINT)");
        D3D_REPORT(m_device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTFN_POINT),
            "m_device->SetTextureStageState(_index, D3DTSS_MINFILTER, D3DTFN_POINT)");
        D3D_REPORT(m_device->SetTextureStageState(stage, D3DTSS_MIPFILTER, D3DTFP_NONE),
            "m_device->SetTextureStageState(_index, D3DTSS_MIPFILTER, D3DTFP_NONE)");
        break;
    default:
        break;
    }
}

void RenderSystem_D3D7::SetTextureTransform(std::uint32_t stage, const Matrix4& matrix)
{
    // The texture transform states are numbered consecutively, so stage 2 gives
    // D3DTRANSFORMSTATE_TEXTURE2.
    const auto state = static_cast<D3DTRANSFORMSTATETYPE>(D3DTRANSFORMSTATE_TEXTURE0 + stage);
    D3D_REPORT(
        m_device->SetTransform(state, matrix.m), "m_device->SetTransform( state, const_cast<D3DMATRIX*>( pm ) )");
}

void RenderSystem_D3D7::SetCullMode(std::uint32_t mode)
{
    D3D_REPORT(m_device->SetRenderState(D3DRENDERSTATE_CULLMODE, GetCullModeD3D(mode)),
        "m_device->SetRenderState(D3DRENDERSTATE_CULLMODE, GetCullModeD3D( _mode ))");
}

void RenderSystem_D3D7::SetTextureAddressU(std::uint32_t stage, bool wrap)
{
    D3D_REPORT(m_device->SetTextureStageState(stage, D3DTSS_ADDRESSU, GetTextureAdressD3D(wrap)),
        "m_device->SetTextureStageState( _index, D3DTSS_ADDRESSU, GetTextureAdressD3D(_adress ) )");
}

void RenderSystem_D3D7::SetTextureAddressV(std::uint32_t stage, bool wrap)
{
    D3D_REPORT(m_device->SetTextureStageState(stage, D3DTSS_ADDRESSV, GetTextureAdressD3D(wrap)),
        "m_device->SetTextureStageState( _index, D3DTSS_ADDRESSV, GetTextureAdressD3D(_adress ) )");
}

void RenderSystem_D3D7::SetAlphaBlend(bool on)
{
    // DrawIndexedColored reads this copy to decide what to switch on and put back. Setting the
    // state on the device directly would leave the copy out of step.
    m_alpha_blending_on = on;
    D3D_REPORT(m_device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, on),
        "m_device->SetRenderState( D3DRENDERSTATE_ALPHABLENDENABLE, _enable )");
}

void RenderSystem_D3D7::SetLighting(bool on)
{
    // Kept for DrawIndexedColored in the same way as the blending flag.
    m_lighting_on = on;
    D3D_REPORT(m_device->SetRenderState(D3DRENDERSTATE_LIGHTING, on),
        "m_device->SetRenderState(D3DRENDERSTATE_LIGHTING, _enable )");
}

void RenderSystem_D3D7::SetNormalizeNormals(bool on)
{
    D3D_REPORT(m_device->SetRenderState(D3DRENDERSTATE_NORMALIZENORMALS, on),
        "m_device->SetRenderState( D3DRENDERSTATE_NORMALIZENORMALS, _enable )");
}

void RenderSystem_D3D7::SetZEnable(bool on)
{
    D3D_REPORT(m_device->SetRenderState(D3DRENDERSTATE_ZENABLE, on),
        "m_device->SetRenderState(D3DRENDERSTATE_ZENABLE, _enable )");
}

void RenderSystem_D3D7::SetZWrite(bool on)
{
    D3D_REPORT(m_device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, on),
        "m_device->SetRenderState( D3DRENDERSTATE_ZWRITEENABLE, _enable )");
}

void RenderSystem_D3D7::UnsetTexture(std::uint32_t stage)
{
    // The table is empty until a display has been created, so an early call also ends here before
    // touching the device.
    if (stage >= m_stage_textures.size())
        return;
    m_stage_textures[stage] = nullptr;
    D3D_REPORT(m_device->SetTexture(stage, nullptr), "m_device->SetTexture( stage, 0 )");
}

// ---- drawing ------------------------------------------------------------------------------

int RenderSystem_D3D7::DrawCurrentBuffers(bool strip, std::uint32_t baseVertex, std::uint32_t firstVertex,
    std::uint32_t vertexCount, std::uint32_t firstIndex, std::uint32_t primitiveCount)
{
    const VertexBuffer_D3D7* vertices = m_current_vertex_buffer;
    const IndexBuffer_D3D7* indices = m_current_index_buffer;
    // Eight triangles take 10 indices as a strip and 24 as a list. The sum is done in 64 bits
    // because a huge count would wrap in 32 and slip past the range check: 1,500,000,000 times 3
    // would come out as 205,032,704.
    const std::uint64_t indexCount = strip ? std::uint64_t(primitiveCount) + 2 : std::uint64_t(primitiveCount) * 3;
    // A range beyond the buffers would make the device read foreign memory: refuse it.
    if (!vertices || !indices || std::uint64_t(baseVertex) + firstVertex + vertexCount > vertices->GetVertexCount()
        || firstIndex + indexCount > indices->GetIndexCount())
        return DDERR_INVALIDPARAMS;
    // The device takes the vertices up to the highest index drawn, not the whole range: a text
    // model has room for a thousand glyphs and draws a few.
    const std::uint16_t* drawn = indices->GetData() + firstIndex;
    // Indices 0, 1, 2, 2, 1, 3 have 3 as their highest, so four vertices are passed. The result is
    // capped at the caller's vertexCount.
    std::uint32_t highest = 0;
    for (std::uint64_t i = 0; i < indexCount; ++i)
        highest = std::max<std::uint32_t>(highest, drawn[i]);
    const std::uint32_t used = std::min(vertexCount, highest + 1);
    // Indices count from this vertex, since the pointer handed to the device is moved forward to
    // it: with baseVertex 100 and firstVertex 20, index 0 reads vertex 120.
    const std::uint32_t start = baseVertex + firstVertex;
    return m_device->DrawIndexedPrimitive(strip ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST, vertices->GetFormat(),
        vertices->GetVertices(start + used) + std::size_t(start) * vertices->GetVertexSize(), used, drawn,
        static_cast<std::uint32_t>(indexCount), 0);
}

// Draws unlit, with the vertex colour multiplied by the texture in both colour and alpha. Lighting
// is not put back, so it is off, both on the device and in m_lighting_on, when this returns.
int RenderSystem_D3D7::DrawIndexed(bool strip, std::uint32_t baseVertex, std::uint32_t firstVertex,
    std::uint32_t vertexCount, std::uint32_t firstIndex, std::uint32_t primitiveCount)
{
    m_device->SetRenderState(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    SetLighting(false);
    m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    m_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    return DrawCurrentBuffers(strip, baseVertex, firstVertex, vertexCount, firstIndex, primitiveCount);
}

void RenderSystem_D3D7::DrawIndexedColored(bool strip, std::uint32_t baseVertex, std::uint32_t firstVertex,
    std::uint32_t vertexCount, std::uint32_t firstIndex, std::uint32_t primitiveCount, const Color& color)
{
    // Saved before anything is changed, because the setters below overwrite both flags.
    const bool lightingWasOn = m_lighting_on;
    const bool blendingWasOn = m_alpha_blending_on;
    // The colour travels in the material, which Direct3D uses only while lighting is on.
    if (!lightingWasOn)
        SetLighting(true);
    if (!blendingWasOn) {
        SetAlphaBlend(true);
        // Source alpha and its inverse, the usual transparency. Only the enable flag is put back
        // at the end; the factors stay at these values.
        SetBlendFunc(4, 5);
    }
    D3DMATERIAL7 material;
    // The emissive part shows the colour even when no light is active. The alpha of the lit result
    // comes from the diffuse part.
    material.diffuse = material.ambient = material.emissive = { color.r, color.g, color.b, color.a };
    material.specular = { 0.0f, 0.0f, 0.0f, 0.0f };
    material.power = 0.0f;
    m_device->SetMaterial(&material);
    // The initial value is what gets restored if the query leaves it untouched.
    std::uint32_t savedSource = D3DMCS_COLOR1;
    m_device->GetRenderState(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, &savedSource);
    m_device->SetRenderState(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // A caller already blending gets texture alpha times colour alpha; otherwise the colour's
    // alpha alone decides and the texture's is ignored. With a texel alpha of 0.2 and a colour
    // alpha of 0.5, the results are 0.1 and 0.5.
    if (blendingWasOn) {
        m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    } else {
        m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    }
    // The result is not passed on, since this method returns nothing. The states below are put
    // back even when the draw was refused.
    DrawCurrentBuffers(strip, baseVertex, firstVertex, vertexCount, firstIndex, primitiveCount);
    m_device->SetRenderState(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, savedSource);
    if (!lightingWasOn)
        SetLighting(false);
    if (!blendingWasOn)
        SetAlphaBlend(false);
}
