// The display object, its surfaces and clipper over SDL and GL.
//
// One driver is offered (the primary display, null GUID). A display object makes its GL
// context when the cooperative level is first set on a window. Exclusive mode with a display
// mode does not switch the monitor: the window is made full screen by the application and
// each flip scales the back buffer over it. Loss is real where SDL reports it: an exclusive
// window losing the focus loses its surfaces and answers DDERR_NOEXCLUSIVEMODE until it gets
// the focus back; a windowed display whose desktop mode changed answers DDERR_WRONGMODE for
// good, as only a new display object can work in the new mode.

#include "platform/DDrawShared.h"

#include "platform/SdlWindow.h"
#include "platform/Window.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace platform {

// These serve only as identities: DirectDrawCreateEx and QueryInterface compare them for equality
// to choose the interface.
const GUID IID_IDirectDraw7 { 0x4f7c0001, 0x0d70, 0x11d4, { 0x9a, 0x01, 0, 0, 0, 0, 0, 1 } };
const GUID IID_IDirect3D7 { 0x4f7c0002, 0x0d70, 0x11d4, { 0x9a, 0x01, 0, 0, 0, 0, 0, 2 } };

namespace {

// One scripted failure. The first `skip` calls pass untouched, then `times` calls answer with
// `code`: skip 2 and times 1 make just the third call fail.
struct Injection {
    HRESULT code { DD_OK };
    std::uint32_t skip { 0 };
    std::uint32_t times { 0 };
};

// State shared by the whole layer rather than by one display object, so injected results, the test
// display and the trace outlive any IDirectDraw7 until they are cleared explicitly.
struct LayerState {
    std::array<std::vector<Injection>, static_cast<std::size_t>(DDrawCall::Count)> injections;
    std::optional<TestDisplay> testDisplay;
    DDrawTrace trace;
};

LayerState& L()
{
    // Built on first use, so the hooks work even when called before other static objects have been
    // initialised.
    static LayerState state;
    return state;
}

bool EnsureVideo()
{
    // Starts the video part of SDL only if nobody has yet, which keeps repeated calls from raising
    // SDL's subsystem count.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

std::uint32_t SdlBitsPerPixel(std::uint32_t format)
{
    // A 24-bit colour in 4 bytes is the usual desktop and counts as 32 bits.
    return SDL_BYTESPERPIXEL(format) == 4 ? 32 : SDL_BITSPERPIXEL(format);
}

// A test display replaces the real one completely, even when its list is empty. Otherwise the
// modes come from SDL's first display, and the result is empty if video cannot start or no usable
// size is found.
std::vector<TestDisplayMode> DisplayModes()
{
    if (const TestDisplay* test = FindTestDisplay())
        return test->modes;
    std::vector<TestDisplayMode> modes;
    if (!EnsureVideo())
        return modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        // Headless drivers list a mode without size or format: it is no mode at all.
        if (SDL_GetDisplayMode(0, i, &m) == 0 && m.w > 0 && m.h > 0 && SdlBitsPerPixel(m.format) > 0)
            modes.push_back({ static_cast<std::uint32_t>(m.w), static_cast<std::uint32_t>(m.h), SdlBitsPerPixel(m.format),
                static_cast<std::uint32_t>(m.refresh_rate) });
    }
    // A display that lists nothing usable still has its desktop, which a window can always use.
    SDL_DisplayMode desktop;
    if (modes.empty() && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        const std::uint32_t bpp = SdlBitsPerPixel(desktop.format);
        modes.push_back({ static_cast<std::uint32_t>(desktop.w), static_cast<std::uint32_t>(desktop.h), bpp > 0 ? bpp : 32u,
            static_cast<std::uint32_t>(desktop.refresh_rate) });
    }
    return modes;
}

DDSURFACEDESC2 ModeDesc(std::uint32_t width, std::uint32_t height, std::uint32_t bpp, std::uint32_t refresh)
{
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    desc.dwWidth = width;
    desc.dwHeight = height;
    // Bytes per pixel are rounded up: 640 pixels at 16 bits give 1280, and a 15-bit format would
    // also count as 2 bytes.
    desc.lPitch = static_cast<std::int32_t>(width * ((bpp + 7) / 8));
    desc.dwRefreshRate = refresh;
    desc.ddpfPixelFormat = DisplayPixelFormat(bpp);
    return desc;
}

// The refresh rate is left out on purpose of the comparison's result: a desktop that changes only
// its rate still counts as the same mode.
bool SameDesktop(const DEVMODE& a, const DEVMODE& b)
{
    return a.dmPelsWidth == b.dmPelsWidth && a.dmPelsHeight == b.dmPelsHeight && a.dmBitsPerPel == b.dmBitsPerPel;
}

// Registered with the display itself as `user`, so the destructor has to remove it before the
// display is deleted. Windowed displays and events of other windows are ignored.
void OnRawEvent(const void* osEvent, void* user)
{
    const auto& e = *static_cast<const SDL_Event*>(osEvent);
    auto* display = static_cast<DirectDrawDisplay*>(user);
    if (e.type != SDL_WINDOWEVENT || !display->exclusive || !display->context)
        return;
    if (e.window.windowID != SDL_GetWindowID(display->context->window))
        return;
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        display->exclusiveLost = true;
        display->LoseSurfaces();
    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        // Getting the focus back lifts only the exclusive-mode error. The surfaces stay lost until
        // Restore or RestoreAllSurfaces is called.
        display->exclusiveLost = false;
    }
}

// A stencil request decides the format alone, whatever depth was asked for: 16-bit depth with 8
// stencil bits becomes GL_DEPTH24_STENCIL8. Without stencil, any depth other than 16 or 24 gets 32
// bits.
GLenum DepthFormat(const DDPIXELFORMAT& format, bool& stencil)
{
    stencil = (format.dwFlags & DDPF_STENCILBUFFER) != 0 && format.dwStencilBitDepth > 0;
    if (stencil)
        return GL_DEPTH24_STENCIL8;
    switch (format.dwZBufferBitDepth) {
    case 16:
        return GL_DEPTH_COMPONENT16;
    case 24:
        return GL_DEPTH_COMPONENT24;
    default:
        return GL_DEPTH_COMPONENT32;
    }
}

// Compares the bit count and the four channel masks, since those fix the memory layout that a raw
// copy depends on.
bool SameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b)
{
    return a.dwRGBBitCount == b.dwRGBBitCount && a.dwRBitMask == b.dwRBitMask && a.dwGBitMask == b.dwGBitMask
        && a.dwBBitMask == b.dwBBitMask && a.dwRGBAlphaBitMask == b.dwRGBAlphaBitMask;
}

} // namespace

// ---- test hooks ---------------------------------------------------------------------------

void InjectResult(DDrawCall call, HRESULT code, std::uint32_t skip, std::uint32_t times)
{
    L().injections[static_cast<std::size_t>(call)].push_back({ code, skip, times });
}

void ClearInjectedResults()
{
    for (auto& list : L().injections)
        list.clear();
}

// Each queued entry sees each call, so entries for one call count side by side and not one after
// another. With A (skip 0, times 1) and B (skip 1, times 1), the first call returns A's code and
// uses up B's skip; the second returns B's. An entry that is due while another has already
// answered keeps its `times`.
HRESULT TakeInjectedResult(DDrawCall call)
{
    auto& list = L().injections[static_cast<std::size_t>(call)];
    HRESULT result = DD_OK;
    for (auto& injection : list) {
        if (injection.skip > 0) {
            --injection.skip;
        } else if (injection.times > 0 && result == DD_OK) {
            --injection.times;
            result = injection.code;
        }
    }
    // Entries with no uses left are dropped here, including one queued with times 0, which never
    // has an effect.
    std::erase_if(list, [](const Injection& i) { return i.times == 0; });
    return result;
}

void SetTestDisplay(const TestDisplay& display)
{
    L().testDisplay = display;
}

void SetTestDesktop(const TestDisplayMode& desktop)
{
    // Modes already given by SetTestDisplay are kept. Without a test display one is created, and
    // from then on the real display is no longer consulted.
    if (!L().testDisplay)
        L().testDisplay = TestDisplay {};
    L().testDisplay->desktop = desktop;
}

void ClearTestDisplay()
{
    L().testDisplay.reset();
}

const TestDisplay* FindTestDisplay()
{
    // The pointer leads into the shared state and dies with ClearTestDisplay, so callers should
    // use it at once and not store it.
    return L().testDisplay ? &*L().testDisplay : nullptr;
}

const DDrawTrace& GetDDrawTrace()
{
    return L().trace;
}

DDrawTrace& MutableTrace()
{
    return L().trace;
}

void ResetDDrawTrace()
{
    L().trace = DDrawTrace {};
}

// ---- desktop and window geometry ----------------------------------------------------------

bool EnumCurrentDisplaySettings(DEVMODE* out)
{
    *out = DEVMODE {};
    // On failure below, `out` keeps the default DEVMODE assigned above, never a half-filled one.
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

// Moves the point in place: with the window at (100, 50), client point (10, 5) becomes (110, 55).
// When the window has no SDL window the point is left as it was.
bool ClientToScreen(Window* window, POINT* point)
{
    SDL_Window* sdl = SdlWindowOf(window);
    if (!sdl)
        return false;
    int x = 0, y = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    point->x += x;
    point->y += y;
    return true;
}

// The masks describe 5-6-5 at 16 bits and 8-8-8 from 24 bits up. Alpha is not set, and other
// depths keep the default masks.
DDPIXELFORMAT DisplayPixelFormat(std::uint32_t bpp)
{
    DDPIXELFORMAT pf;
    pf.dwFlags = DDPF_RGB;
    pf.dwRGBBitCount = bpp;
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

void GlContext::SetSwapInterval(int interval)
{
    // Caches the last value so that a present at an unchanged interval makes no driver call. It
    // relies on this context being current and on nobody else changing the interval.
    if (interval != swapInterval) {
        SDL_GL_SetSwapInterval(interval);
        swapInterval = interval;
    }
}

// Returns false once the context is gone. The storage made here is immutable in size, format and
// level count, so those fields must be final before the first call; later uploads only fill it.
bool GlTexture::Ensure()
{
    if (name != 0)
        return true;
    if (!context || !context->alive)
        return false;
    // Made on first use, so that a system-memory surface that only feeds blits never has one.
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(levels), internalFormat, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
    return true;
}

GlTexture::~GlTexture()
{
    // The levels of a mip chain share this object, so it runs when the last of them lets go. With
    // the context already destroyed there is no GL name left to delete, and no context to call.
    if (context && context->alive && name != 0)
        glDeleteTextures(1, &name);
}

void DirectDrawDisplay::LoseSurfaces()
{
    for (IDirectDrawSurface7* s : surfaces) {
        const SurfaceKind kind = s->GetImpl()->kind;
        // Textures and system-memory surfaces are passed over and stay usable, so the application
        // has to restore only what it draws into or presents.
        if (kind == SurfaceKind::Primary || kind == SurfaceKind::RenderTarget || kind == SurfaceKind::ZBuffer)
            s->GetImpl()->lost = true;
    }
}

// ---- counted objects ----------------------------------------------------------------------

std::uint32_t Counted::Release()
{
    // The count is taken into a local because the member no longer exists after `delete this`.
    const std::uint32_t left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT IDirectDrawClipper::SetHWnd(std::uint32_t, Window* window)
{
    // A window without an SDL window is refused and the previous one is kept.
    if (!SdlWindowOf(window))
        return DDERR_INVALIDPARAMS;
    m_window = window;
    return DD_OK;
}

// ---- enumeration and creation -------------------------------------------------------------

HRESULT DirectDrawEnumerateEx(const DDEnumCallback& callback, std::uint32_t)
{
    callback(nullptr, "Primary Display Driver", "display", nullptr);
    return DD_OK;
}

HRESULT DirectDrawCreateEx(const GUID* guid, IDirectDraw7** out, const GUID& iid, void*)
{
    *out = nullptr;
    // A nonzero injected code answers before any argument is checked, with `out` already null.
    // Most of the calls below that can fail begin with the same step, so tests can provoke an
    // error without a matching real condition.
    if (HRESULT injected = TakeInjectedResult(DDrawCall::DirectDrawCreateEx))
        return injected;
    if (guid != nullptr)
        return DDERR_INVALIDDIRECTDRAWGUID;
    if (!(iid == IID_IDirectDraw7))
        return DDERR_INVALIDPARAMS;
    if (!EnsureVideo())
        return DDERR_NODIRECTDRAWHW;
    *out = new IDirectDraw7();
    return DD_OK;
}

IDirectDraw7::IDirectDraw7()
    : m_display(new DirectDrawDisplay)
{
}

IDirectDraw7::~IDirectDraw7()
{
    // The listener goes first, as an event arriving later would be handed a deleted display.
    if (m_display->listening)
        RemoveRawEventListener(OnRawEvent, m_display);
    // Surfaces still held by someone outlive the display: they become lost and inert.
    for (IDirectDrawSurface7* s : m_display->surfaces) {
        s->GetImpl()->display = nullptr;
        s->GetImpl()->lost = true;
    }
    if (m_display->context) {
        // Marked dead before the context is deleted. Surfaces and textures that outlive the
        // display share this record and check the flag, so their destructors skip GL calls.
        m_display->context->alive = false;
        SDL_GL_DeleteContext(m_display->context->context);
    }
    delete m_display;
}

HRESULT IDirectDraw7::QueryInterface(const GUID& iid, void** out)
{
    *out = nullptr;
    if (HRESULT injected = TakeInjectedResult(DDrawCall::QueryInterface))
        return injected;
    if (iid == IID_IDirect3D7) {
        *out = new IDirect3D7(this);
        return DD_OK;
    }
    if (iid == IID_IDirectDraw7) {
        // The caller receives a further reference to the same object and owes a Release for it.
        AddRef();
        *out = this;
        return DD_OK;
    }
    return DDERR_UNSUPPORTED;
}

HRESULT IDirectDraw7::GetCaps(DDCAPS* hardware, DDCAPS* emulation)
{
    for (DDCAPS* caps : { hardware, emulation }) {
        if (caps) {
            *caps = DDCAPS {};
            caps->dwCaps2 = DDCAPS2_CANRENDERWINDOWED;
            // A fixed figure of 256 MiB (256 << 20 = 268435456 bytes), reported as both total and
            // free; it does not shrink as surfaces are created.
            caps->dwVidMemTotal = caps->dwVidMemFree = 256u << 20;
        }
    }
    return DD_OK;
}

HRESULT IDirectDraw7::EnumDisplayModes(std::uint32_t, const DDSURFACEDESC2*, const ModeCallback& callback)
{
    // The callback ends the listing by returning false, which still counts as success.
    for (const TestDisplayMode& m : DisplayModes())
        if (!callback(ModeDesc(m.width, m.height, m.bpp, m.refreshRate)))
            break;
    return DD_OK;
}

// May be called again to change window or mode. The GL context is made on the first successful
// call and kept afterwards, and CreateSurface refuses to work until it exists.
HRESULT IDirectDraw7::SetCooperativeLevel(Window* window, std::uint32_t flags)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::SetCooperativeLevel))
        return injected;
    SDL_Window* sdl = SdlWindowOf(window);
    const bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
    // Exclusive is accepted only together with full screen, and nothing is changed or traced when
    // the request is refused.
    if (!sdl || (exclusive && (flags & DDSCL_FULLSCREEN) == 0))
        return DDERR_INVALIDPARAMS;
    MutableTrace().cooperativeFlags = flags;
    DirectDrawDisplay& d = *m_display;
    if (!d.context) {
        // SDL reads these attributes when the context is created, so setting them later would have
        // no effect on it.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GLContext context = SDL_GL_CreateContext(sdl);
        if (!context)
            return DDERR_NODIRECTDRAWHW;
        d.context = std::make_shared<GlContext>();
        d.context->window = sdl;
        d.context->context = context;
        ++MutableTrace().contextsCreated;
        // Direct3D's clip depth runs from 0 to 1; every other difference is handled per call.
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
        // Rows are stored without padding. Three 16-bit pixels take 6 bytes, but GL's default
        // alignment of 4 would step 8 and skew each following row.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
    } else {
        SDL_GL_MakeCurrent(sdl, d.context->context);
    }
    // Registered once per display, however often the level is set, so one focus change is not
    // handled twice.
    if (!d.listening) {
        AddRawEventListener(OnRawEvent, m_display);
        d.listening = true;
    }
    d.window = window;
    d.exclusive = exclusive;
    d.exclusiveLost = false;
    // Going back to windowed drops the chosen mode, and GetDisplayMode then reports the desktop
    // again.
    if (!exclusive)
        d.modeSet = false;
    // The baseline that TestCooperativeLevel compares with. Setting the level again renews it, but
    // does not clear a wrongMode already recorded.
    EnumCurrentDisplaySettings(&d.desktopAtStart);
    return DD_OK;
}

HRESULT IDirectDraw7::GetDisplayMode(DDSURFACEDESC2* out)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::GetDisplayMode))
        return injected;
    // An exclusive display reports the mode that was asked for, not the monitor's real one,
    // because the application sizes its surfaces by this answer.
    if (m_display->exclusive && m_display->modeSet) {
        *out = m_display->mode;
        return DD_OK;
    }
    DEVMODE desktop;
    if (!EnumCurrentDisplaySettings(&desktop))
        return DDERR_GENERIC;
    *out = ModeDesc(desktop.dmPelsWidth, desktop.dmPelsHeight, desktop.dmBitsPerPel, desktop.dmDisplayFrequency);
    return DD_OK;
}

HRESULT IDirectDraw7::SetDisplayMode(std::uint32_t width, std::uint32_t height, std::uint32_t bpp, std::uint32_t refreshRate, std::uint32_t)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::SetDisplayMode))
        return injected;
    DDrawTrace& trace = MutableTrace();
    // Traced before the checks, so refused requests are recorded and counted too.
    trace.displayMode = { width, height, bpp, refreshRate };
    ++trace.setDisplayModeCalls;
    if (!m_display->exclusive)
        return DDERR_NOEXCLUSIVEMODE;
    const auto modes = DisplayModes();
    // The refresh rate is not compared: 800x600 at 16 bits and 75 Hz is accepted when the list has
    // that size and depth only at 60 Hz.
    const bool listed = std::any_of(modes.begin(), modes.end(),
        [&](const TestDisplayMode& m) { return m.width == width && m.height == height && m.bpp == bpp; });
    if (!listed)
        return DDERR_INVALIDMODE;
    m_display->mode = ModeDesc(width, height, bpp, refreshRate);
    m_display->modeSet = true;
    return DD_OK;
}

HRESULT IDirectDraw7::CreateClipper(std::uint32_t, IDirectDrawClipper** out, void*)
{
    *out = nullptr;
    if (HRESULT injected = TakeInjectedResult(DDrawCall::CreateClipper))
        return injected;
    *out = new IDirectDrawClipper();
    return DD_OK;
}

HRESULT IDirectDraw7::TestCooperativeLevel()
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::TestCooperativeLevel))
        return injected;
    DirectDrawDisplay& d = *m_display;
    // An exclusive display answers from its focus state alone. The desktop comparison below
    // applies to windowed displays.
    if (d.exclusive)
        return d.exclusiveLost ? DDERR_NOEXCLUSIVEMODE : DD_OK;
    DEVMODE now;
    // Once wrongMode is set the comparison is skipped, so the surfaces are lost once only, and
    // returning the desktop to its old mode does not clear the error.
    if (!d.wrongMode && EnumCurrentDisplaySettings(&now) && !SameDesktop(now, d.desktopAtStart)) {
        d.wrongMode = true;
        d.LoseSurfaces();
    }
    return d.wrongMode ? DDERR_WRONGMODE : DD_OK;
}

HRESULT IDirectDraw7::RestoreAllSurfaces()
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::RestoreAllSurfaces))
        return injected;
    if (m_display->exclusive && m_display->exclusiveLost)
        return DDERR_NOEXCLUSIVEMODE;
    if (m_display->wrongMode)
        return DDERR_WRONGMODE;
    // Only the flags are cleared. The GL storage is neither rebuilt nor refilled, so redrawing the
    // contents is left to the application.
    for (IDirectDrawSurface7* s : m_display->surfaces)
        s->GetImpl()->lost = false;
    return DD_OK;
}

// The request is used up by the next Blt from a render target to the primary surface. Flip does
// not look at it and decides from its own flags.
HRESULT IDirectDraw7::WaitForVerticalBlank(std::uint32_t, void*)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::WaitForVerticalBlank))
        return injected;
    // The wait happens at the next present, which swaps on the vertical blank.
    m_display->verticalBlankRequested = true;
    ++MutableTrace().verticalBlankWaits;
    return DD_OK;
}

// ---- surfaces -----------------------------------------------------------------------------

struct SurfaceFactory {
    // Enters the surface in the display's list, which is how loss and the end of the display reach
    // it. The display pointer is not owning and is nulled when the display goes, while the shared
    // context record stays readable for as long as the surface exists.
    static IDirectDrawSurface7* Make(DirectDrawDisplay* display, SurfaceKind kind, const DDSURFACEDESC2& desc)
    {
        auto* s = new IDirectDrawSurface7();
        IDirectDrawSurface7::Impl& i = *s->m_impl;
        i.display = display;
        i.context = display->context;
        i.kind = kind;
        i.desc = desc;
        display->surfaces.push_back(s);
        return s;
    }
};

IDirectDrawSurface7::IDirectDrawSurface7()
    : m_impl(new Impl)
{
}

IDirectDrawSurface7::~IDirectDrawSurface7()
{
    Impl& i = *m_impl;
    if (i.display) {
        // Leaves the list before anything else is released, so the display never holds a pointer
        // to a dying surface.
        std::erase(i.display->surfaces, this);
        if (i.display->primary == this)
            i.display->primary = nullptr;
    }
    if (i.backBuffer)
        i.backBuffer->Release();
    if (i.zBuffer)
        i.zBuffer->Release();
    // Each level owns the next, so letting go of the top level runs down the chain. A level that
    // someone else still references survives, along with those below it.
    if (i.nextLevel)
        i.nextLevel->Release();
    if (i.clipper)
        i.clipper->Release();
    if (i.context && i.context->alive) {
        if (i.framebuffer)
            glDeleteFramebuffers(1, &i.framebuffer);
        if (i.colorBuffer)
            glDeleteRenderbuffers(1, &i.colorBuffer);
        if (i.depthBuffer)
            glDeleteRenderbuffers(1, &i.depthBuffer);
    }
    delete m_impl;
}

// The caps choose the kind of surface in a fixed order: primary, depth buffer, render target, then
// plain memory or texture. The order matters where caps overlap: a surface with both the 3D-device
// and texture caps becomes a texture.
HRESULT IDirectDraw7::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** out, void*)
{
    *out = nullptr;
    if (HRESULT injected = TakeInjectedResult(DDrawCall::CreateSurface))
        return injected;
    DirectDrawDisplay& d = *m_display;
    if (!d.context)
        return DDERR_NOCOOPERATIVELEVELSET;
    const std::uint32_t caps = desc->ddsCaps.dwCaps;
    DDSURFACEDESC2 made = *desc;
    made.dwFlags |= DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;

    if (caps & DDSCAPS_PRIMARYSURFACE) {
        if (d.primary)
            return DDERR_PRIMARYSURFACEALREADYEXISTS;
        const bool flipping = (caps & DDSCAPS_FLIP) != 0;
        // A flipping primary needs exclusive mode, the complex cap and exactly one back buffer.
        // The missing exclusive mode is reported in preference to the other two.
        if (flipping && (!d.exclusive || (caps & DDSCAPS_COMPLEX) == 0 || desc->dwBackBufferCount != 1))
            return flipping && !d.exclusive ? DDERR_NOEXCLUSIVEMODE : DDERR_INVALIDCAPS;
        DDSURFACEDESC2 mode;
        GetDisplayMode(&mode);
        // The size and format come from the current mode, and whatever the caller put in those
        // fields is overwritten.
        made.dwWidth = mode.dwWidth;
        made.dwHeight = mode.dwHeight;
        made.ddpfPixelFormat = mode.ddpfPixelFormat;
        made.ddsCaps.dwCaps |= DDSCAPS_VIDEOMEMORY;
        IDirectDrawSurface7* primary = SurfaceFactory::Make(&d, SurfaceKind::Primary, made);
        d.primary = primary;
        if (flipping) {
            DDSURFACEDESC2 back = made;
            back.ddsCaps.dwCaps = DDSCAPS_BACKBUFFER | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
            back.dwBackBufferCount = 0;
            IDirectDrawSurface7* backBuffer = nullptr;
            DDSURFACEDESC2 request = back;
            // These reduced caps send the nested call into the render-target branch, and the
            // proper back-buffer caps are put on afterwards. The nested call also takes injected
            // results: an entry for CreateSurface with skip 1 lets the primary pass and fails its
            // back buffer.
            request.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
            if (HRESULT hr = CreateSurface(&request, &backBuffer, nullptr); Failed(hr)) {
                // Releasing the primary also clears d.primary in its destructor, so a later
                // attempt is not refused as a duplicate.
                primary->Release();
                return hr;
            }
            backBuffer->GetImpl()->desc.ddsCaps = back.ddsCaps;
            // The primary takes over the creation reference, so there is no AddRef here; its
            // destructor does the Release.
            primary->GetImpl()->backBuffer = backBuffer;
        }
        *out = primary;
        return DD_OK;
    }

    if (desc->dwWidth == 0 || desc->dwHeight == 0 || desc->dwWidth > MAX_SURFACE_SIZE || desc->dwHeight > MAX_SURFACE_SIZE)
        return DDERR_INVALIDPARAMS;

    if (caps & DDSCAPS_ZBUFFER) {
        if ((desc->ddpfPixelFormat.dwFlags & DDPF_ZBUFFER) == 0)
            return DDERR_INVALIDPIXELFORMAT;
        IDirectDrawSurface7* z = SurfaceFactory::Make(&d, SurfaceKind::ZBuffer, made);
        IDirectDrawSurface7::Impl& i = *z->GetImpl();
        // Also records whether stencil bits exist, which AddAttachedSurface needs when it attaches
        // this buffer.
        const GLenum format = DepthFormat(desc->ddpfPixelFormat, i.hasStencil);
        glGenRenderbuffers(1, &i.depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, i.depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, format, static_cast<GLsizei>(made.dwWidth), static_cast<GLsizei>(made.dwHeight));
        *out = z;
        return DD_OK;
    }

    if (caps & DDSCAPS_3DDEVICE && !(caps & DDSCAPS_TEXTURE)) {
        // Without a format of its own the target takes that of the current display mode. This
        // affects the description only, as the buffer below is GL_RGB8 either way.
        if ((desc->dwFlags & DDSD_PIXELFORMAT) == 0) {
            DDSURFACEDESC2 mode;
            GetDisplayMode(&mode);
            made.ddpfPixelFormat = mode.ddpfPixelFormat;
        }
        IDirectDrawSurface7* target = SurfaceFactory::Make(&d, SurfaceKind::RenderTarget, made);
        IDirectDrawSurface7::Impl& i = *target->GetImpl();
        glGenRenderbuffers(1, &i.colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, i.colorBuffer);
        // No alpha channel, as the display formats have none: destination alpha reads as 1.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, static_cast<GLsizei>(made.dwWidth), static_cast<GLsizei>(made.dwHeight));
        glGenFramebuffers(1, &i.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, i.framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, i.colorBuffer);
        *out = target;
        return DD_OK;
    }

    if ((desc->dwFlags & DDSD_PIXELFORMAT) == 0)
        made.ddpfPixelFormat = DisplayPixelFormat(32);
    const std::uint32_t bits = made.ddpfPixelFormat.dwRGBBitCount;
    if (bits != 16 && bits != 32)
        return DDERR_INVALIDPIXELFORMAT;

    // No GL object is made here, and the pixel memory itself appears only at the first Lock.
    if ((caps & DDSCAPS_TEXTURE) == 0) {
        *out = SurfaceFactory::Make(&d, SurfaceKind::SystemMemory, made);
        return DD_OK;
    }

    // The cap, the flag and a count above 1 are all required; otherwise the texture has a single
    // level.
    const bool mipmapped = (caps & DDSCAPS_MIPMAP) && (desc->dwFlags & DDSD_MIPMAPCOUNT) && desc->dwMipMapCount > 1;
    std::uint32_t levels = 1;
    if (mipmapped) {
        const std::uint32_t largest = std::max(made.dwWidth, made.dwHeight);
        std::uint32_t possible = 1;
        // Counts the levels down to a single pixel on the longer side. For 256x64, 256 >> 8 is
        // still 1 and 256 >> 9 is 0, so 9 are possible and a request for 12 is cut to 9;
        // glTexStorage2D rejects more.
        while ((largest >> possible) > 0)
            ++possible;
        levels = std::min(desc->dwMipMapCount, possible);
    }
    auto texture = std::make_shared<GlTexture>();
    texture->context = d.context;
    texture->levels = levels;
    texture->width = made.dwWidth;
    texture->height = made.dwHeight;
    const DDPIXELFORMAT& pf = made.ddpfPixelFormat;
    // The 16-bit layouts are told apart by mask: 6-bit green first, then one or four alpha bits.
    // Whatever remains is stored as 5-5-5 without alpha.
    if (bits == 32)
        texture->internalFormat = (pf.dwFlags & DDPF_ALPHAPIXELS) ? GL_RGBA8 : GL_RGB8;
    else if (pf.dwGBitMask == 0x07E0)
        texture->internalFormat = GL_RGB565;
    else if (pf.dwRGBAlphaBitMask == 0x8000)
        texture->internalFormat = GL_RGB5_A1;
    else if (pf.dwRGBAlphaBitMask == 0xF000)
        texture->internalFormat = GL_RGBA4;
    else
        texture->internalFormat = GL_RGB5;
    IDirectDrawSurface7* top = nullptr;
    IDirectDrawSurface7* previous = nullptr;
    std::uint32_t w = made.dwWidth, h = made.dwHeight;
    // Creates one surface per level over the same GL texture. Sides halve but stop at 1, so 8x2 is
    // followed by 4x1, 2x1 and 1x1, and dwMipMapCount counts the levels from this one down: 4, 3,
    // 2, 1.
    for (std::uint32_t level = 0; level < levels; ++level) {
        DDSURFACEDESC2 levelDesc = made;
        levelDesc.dwWidth = w;
        levelDesc.dwHeight = h;
        levelDesc.dwMipMapCount = levels - level;
        IDirectDrawSurface7* s = SurfaceFactory::Make(&d, SurfaceKind::Texture, levelDesc);
        s->GetImpl()->texture = texture;
        s->GetImpl()->level = level;
        // Only the top level goes to the caller; each lower one belongs to the level above through
        // its creation reference.
        if (previous)
            previous->GetImpl()->nextLevel = s;
        else
            top = s;
        previous = s;
        w = std::max(w / 2, 1u);
        h = std::max(h / 2, 1u);
    }
    *out = top;
    return DD_OK;
}

// Steps one link at a time: a mip chain is walked by asking each level for the next until
// DDERR_NOTFOUND. If several caps are given, the back buffer wins over the mip level, and that
// over the depth buffer.
HRESULT IDirectDrawSurface7::GetAttachedSurface(const DDSCAPS2* caps, IDirectDrawSurface7** out)
{
    *out = nullptr;
    IDirectDrawSurface7* found = nullptr;
    if ((caps->dwCaps & DDSCAPS_BACKBUFFER) && m_impl->backBuffer)
        found = m_impl->backBuffer;
    else if ((caps->dwCaps & DDSCAPS_MIPMAP) && m_impl->nextLevel)
        found = m_impl->nextLevel;
    else if ((caps->dwCaps & DDSCAPS_ZBUFFER) && m_impl->zBuffer)
        found = m_impl->zBuffer;
    if (!found)
        return DDERR_NOTFOUND;
    // The caller gets a reference of its own and has to release it, apart from the one the owner
    // holds.
    found->AddRef();
    *out = found;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::AddAttachedSurface(IDirectDrawSurface7* surface)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::AddAttachedSurface))
        return injected;
    Impl& i = *m_impl;
    if (!surface || surface->m_impl->kind != SurfaceKind::ZBuffer || i.kind != SurfaceKind::RenderTarget)
        return DDERR_CANNOTATTACHSURFACE;
    if (i.zBuffer)
        return DDERR_SURFACEALREADYATTACHED;
    const Impl& z = *surface->m_impl;
    // Only equal sizes are accepted, so the depth buffer covers exactly the pixels of the target.
    if (z.desc.dwWidth != i.desc.dwWidth || z.desc.dwHeight != i.desc.dwHeight)
        return DDERR_CANNOTATTACHSURFACE;
    if (!i.context || !i.context->alive)
        return DDERR_SURFACELOST;
    // Held until the target's destructor, so the caller may release its own reference right after
    // attaching.
    surface->AddRef();
    i.zBuffer = surface;
    glBindFramebuffer(GL_FRAMEBUFFER, i.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, z.depthBuffer);
    // Depth and stencil are packed in one renderbuffer, so the same name is attached at both
    // points.
    if (z.hasStencil)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, z.depthBuffer);
    MutableTrace().zBufferAttached = true;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::GetSurfaceDesc(DDSURFACEDESC2* out)
{
    *out = m_impl->desc;
    // The pixel address is handed out by Lock alone, while the pitch is given here for tightly
    // packed rows.
    out->lpSurface = nullptr;
    out->lPitch = static_cast<std::int32_t>(m_impl->desc.dwWidth * m_impl->BytesPerPixel());
    return DD_OK;
}

namespace {

// Copies a render target onto the window's framebuffer at `dest` (window pixels, origin
// top-left) and shows it.
HRESULT PresentToWindow(IDirectDrawSurface7::Impl& source, const RECT& dest, int swapInterval)
{
    GlContext& context = *source.context;
    int drawableW = 0, drawableH = 0;
    SDL_GL_GetDrawableSize(context.window, &drawableW, &drawableH);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test also clips blits, so a rectangle left from drawing would cut the picture.
    // It stays off afterwards.
    glDisable(GL_SCISSOR_TEST);
    // GL counts window rows from the bottom, so the destination is turned over: in a drawable 600
    // high, top 50 and bottom 450 become y 150 to 550. The source is already in GL's order and is
    // passed as it is.
    glBlitFramebuffer(0, 0, static_cast<GLint>(source.desc.dwWidth), static_cast<GLint>(source.desc.dwHeight), dest.left,
        drawableH - dest.bottom, dest.right, drawableH - dest.top, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Binds the target again, so that drawing after a present does not land in the window's
    // framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, source.framebuffer);
    // Has to come before the swap, as the interval governs the swap that follows it.
    context.SetSwapInterval(swapInterval);
    SDL_GL_SwapWindow(context.window);
    return DD_OK;
}

} // namespace

HRESULT IDirectDrawSurface7::Flip(IDirectDrawSurface7*, std::uint32_t flags)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::Flip))
        return injected;
    Impl& i = *m_impl;
    if (i.kind != SurfaceKind::Primary || !i.backBuffer)
        return DDERR_NOTFLIPPABLE;
    // The primary and its back buffer carry separate lost flags, and either one stops the flip
    // before it is traced.
    if (i.lost || !i.display || i.backBuffer->m_impl->lost)
        return DDERR_SURFACELOST;
    DDrawTrace& trace = MutableTrace();
    trace.flipFlags = flags;
    ++trace.flips;
    int w = 0, h = 0;
    // The drawable size in real pixels is used, as the blit addresses the framebuffer and not
    // SDL's window units.
    SDL_GL_GetDrawableSize(i.context->window, &w, &h);
    // The display mode is not switched for real: the back buffer is scaled over the window.
    return PresentToWindow(*i.backBuffer->m_impl, RECT { 0, 0, w, h }, (flags & DDFLIP_NOVSYNC) ? 0 : 1);
}

// Two pairs are supported: render target to primary, which presents, and system memory or texture
// to texture, which uploads. Other pairs answer DDERR_UNSUPPORTED.
HRESULT IDirectDrawSurface7::Blt(const RECT* destRect, IDirectDrawSurface7* source, const RECT*, std::uint32_t, void*)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::Blt))
        return injected;
    Impl& i = *m_impl;
    if (!source)
        return DDERR_INVALIDPARAMS;
    Impl& s = *source->m_impl;
    if (i.lost || s.lost || !i.display)
        return DDERR_SURFACELOST;
    if (i.kind == SurfaceKind::Primary && s.kind == SurfaceKind::RenderTarget) {
        // Without a destination rectangle the picture goes unscaled to the top-left corner of the
        // client area.
        RECT dest { 0, 0, static_cast<std::int32_t>(s.desc.dwWidth), static_cast<std::int32_t>(s.desc.dwHeight) };
        Window* window = i.clipper ? i.clipper->GetWindow() : i.display->window;
        if (destRect) {
            POINT origin;
            ClientToScreen(window, &origin);
            // The caller's rectangle is in screen coordinates. With the client area at (100, 50),
            // the rectangle 100, 50, 740, 530 becomes 0, 0, 640, 480.
            dest = RECT { destRect->left - origin.x, destRect->top - origin.y, destRect->right - origin.x, destRect->bottom - origin.y };
        }
        ++MutableTrace().presentBlts;
        const int interval = i.display->verticalBlankRequested ? 1 : 0;
        i.display->verticalBlankRequested = false;
        return PresentToWindow(s, dest, interval);
    }
    if (i.kind == SurfaceKind::Texture && (s.kind == SurfaceKind::SystemMemory || s.kind == SurfaceKind::Texture)) {
        // The upload copies raw pixels and neither scales nor converts, so size and format have to
        // match.
        if (s.desc.dwWidth != i.desc.dwWidth || s.desc.dwHeight != i.desc.dwHeight || !SameFormat(s.desc.ddpfPixelFormat, i.desc.ddpfPixelFormat))
            return DDERR_UNSUPPORTED;
        if (s.memory.empty())
            return DD_OK; // never written: nothing to copy
        return UploadTextureLevel(i, s.memory.data(), static_cast<std::int32_t>(s.desc.dwWidth * s.BytesPerPixel())) ? DD_OK : DDERR_GENERIC;
    }
    return DDERR_UNSUPPORTED;
}

// Gives out the processor's copy of the pixels, for whole surfaces only. Render targets, depth
// buffers and the primary have no such copy and are refused.
HRESULT IDirectDrawSurface7::Lock(const RECT* rect, DDSURFACEDESC2* desc, std::uint32_t, void*)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::Lock))
        return injected;
    Impl& i = *m_impl;
    if (i.kind != SurfaceKind::Texture && i.kind != SurfaceKind::SystemMemory)
        return DDERR_CANTLOCKSURFACE;
    if (rect)
        return DDERR_UNSUPPORTED;
    if (i.locked)
        return DDERR_SURFACEBUSY;
    const std::size_t pitch = i.desc.dwWidth * i.BytesPerPixel();
    // Allocated once and zeroed; later locks find the pixels written before.
    if (i.memory.empty())
        i.memory.assign(pitch * i.desc.dwHeight, 0);
    i.locked = true;
    *desc = i.desc;
    desc->lpSurface = i.memory.data();
    desc->lPitch = static_cast<std::int32_t>(pitch);
    return DD_OK;
}

HRESULT IDirectDrawSurface7::Unlock(const RECT*)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::Unlock))
        return injected;
    if (!m_impl->locked)
        return DDERR_NOTLOCKED;
    m_impl->locked = false;
    // Nothing is uploaded here. The mark makes FlushTextureMemory send the level later, so several
    // locks in between cost one upload.
    m_impl->dirty = true;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::SetClipper(IDirectDrawClipper* clipper)
{
    // The new clipper gains its reference before the old one is released; in the other order,
    // setting the same clipper again could destroy it.
    if (clipper)
        clipper->AddRef();
    if (m_impl->clipper)
        m_impl->clipper->Release();
    m_impl->clipper = clipper;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::IsLost()
{
    return m_impl->lost ? DDERR_SURFACELOST : DD_OK;
}

HRESULT IDirectDrawSurface7::Restore()
{
    // A surface that has outlived its display can never be restored.
    if (!m_impl->display)
        return DDERR_SURFACELOST;
    if (m_impl->display->wrongMode)
        return DDERR_WRONGMODE;
    if (m_impl->display->exclusive && m_impl->display->exclusiveLost)
        return DDERR_NOEXCLUSIVEMODE;
    m_impl->lost = false;
    return DD_OK;
}

// ---- texture uploads ----------------------------------------------------------------------

bool UploadTextureLevel(IDirectDrawSurface7::Impl& level, const void* pixels, std::int32_t pitch)
{
    if (!level.texture || !level.texture->Ensure())
        return false;
    const DDPIXELFORMAT& pf = level.desc.ddpfPixelFormat;
    GLenum format = GL_BGRA;
    // With GL_BGRA the reversed packed type reads each pixel as one word with alpha in the top
    // byte, then red, green and blue, matching the masks of DisplayPixelFormat. The 16-bit _REV
    // types below likewise put alpha in the top bits.
    GLenum type = GL_UNSIGNED_INT_8_8_8_8_REV;
    if (pf.dwRGBBitCount == 16) {
        if (pf.dwGBitMask == 0x07E0) {
            format = GL_RGB;
            type = GL_UNSIGNED_SHORT_5_6_5;
        } else if (pf.dwRGBAlphaBitMask == 0xF000) {
            type = GL_UNSIGNED_SHORT_4_4_4_4_REV;
        } else {
            type = GL_UNSIGNED_SHORT_1_5_5_5_REV;
        }
    }
    glBindTexture(GL_TEXTURE_2D, level.texture->name);
    // GL wants the row length in pixels, not bytes: a pitch of 1280 at 2 bytes per pixel gives
    // 640.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / static_cast<std::int32_t>(level.BytesPerPixel()));
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level.level), 0, 0, static_cast<GLsizei>(level.desc.dwWidth),
        static_cast<GLsizei>(level.desc.dwHeight), format, type, pixels);
    // The setting is global to the context, so it goes back to 0, meaning rows as wide as the
    // image, before other uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return true;
}

// Expects the top level and follows the chain down. Only levels unlocked since their last upload
// are sent, so a second call with no new writes costs no transfer.
void FlushTextureMemory(IDirectDrawSurface7::Impl& top)
{
    for (IDirectDrawSurface7::Impl* level = &top; level; level = level->nextLevel ? level->nextLevel->GetImpl() : nullptr) {
        if (level->dirty && !level->memory.empty()) {
            UploadTextureLevel(*level, level->memory.data(), static_cast<std::int32_t>(level->desc.dwWidth * level->BytesPerPixel()));
            level->dirty = false;
        }
    }
}

} // namespace platform
