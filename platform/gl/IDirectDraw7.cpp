// The display object over SDL and GL (its surfaces, clipper and state have files of their own).
//
// One driver is offered (the primary display, null GUID). A display object makes its GL
// context when the cooperative level is first set on a window. Exclusive mode with a display
// mode does not switch the monitor: the window is made full screen by the application and
// each flip scales the back buffer over it. Loss is real where SDL reports it: an exclusive
// window losing the focus loses its surfaces and answers DDERR_NOEXCLUSIVEMODE until it gets
// the focus back; a windowed display whose desktop mode changed answers DDERR_WRONGMODE for
// good, as only a new display object can work in the new mode.

#include "platform/D3D7.h"
#include "platform/Window.h"
#include "platform/gl/GlIssue.h"
#include "platform/gl/SurfaceImpl.h"
#include "platform/sdl/OsEvent.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform {

const GUID IID_IDirectDraw7 { 0x4f7c0001, 0x0d70, 0x11d4, { 0x9a, 0x01, 0, 0, 0, 0, 0, 1 } };
const GUID IID_IDirect3D7 { 0x4f7c0002, 0x0d70, 0x11d4, { 0x9a, 0x01, 0, 0, 0, 0, 0, 2 } };

namespace {

// The refresh rate is left out on purpose of the comparison's result: a desktop that changes only
// its rate still counts as the same mode.
bool SameDesktop(const DEVMODE& a, const DEVMODE& b)
{
    return a.dmPelsWidth == b.dmPelsWidth && a.dmPelsHeight == b.dmPelsHeight && a.dmBitsPerPel == b.dmBitsPerPel;
}

// Turns focus changes of the exclusive window into loss and return of exclusive mode. The user
// pointer is the display state, so the listener has to be removed before that is deleted.
void OnRawEvent(const OsEvent& event, void* user)
{
    const SDL_Event& e = event.sdl;
    auto* display = static_cast<DirectDrawDisplay*>(user);
    if (e.type != SDL_WINDOWEVENT || !display->exclusive || !display->context)
        return;
    if (e.window.windowID != SDL_GetWindowID(display->context->window))
        return;
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        display->exclusiveLost = true;
        display->LoseSurfaces();
    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        // Regaining the focus clears only the display's own flag. The surfaces stay lost until
        // they are restored, which RestoreAllSurfaces refuses to do while this flag is set.
        display->exclusiveLost = false;
    }
}

GLenum DepthFormat(const DDPIXELFORMAT& format, bool& stencil)
{
    // Needs both the flag and a nonzero bit count. The result is kept as the surface's hasStencil,
    // which Clear checks before it touches the stencil. Any stencil format maps to 24 bits of
    // depth with 8 of stencil, even one listed as 32 bits deep.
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

} // namespace

// ---- enumeration and creation -------------------------------------------------------------

HRESULT DirectDrawEnumerateEx(const DDEnumCallback& callback, std::uint32_t)
{
    callback(nullptr, "Primary Display Driver", "display", nullptr);
    return DD_OK;
}

HRESULT DirectDrawCreateEx(const GUID* guid, IDirectDraw7** out, const GUID& iid, void*)
{
    *out = nullptr;
    if (HRESULT injected = TakeInjectedResult(DDrawCall::DirectDrawCreateEx))
        return injected;
    // The single driver is enumerated with a null GUID, so any other GUID names a driver that does
    // not exist.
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
{}

IDirectDraw7::~IDirectDraw7()
{
    // Must come before the display state is deleted, or the next window event would reach
    // OnRawEvent with a dangling pointer.
    if (m_display->listening)
        RemoveRawEventListener(OnRawEvent, m_display);
    // Surfaces still held by someone outlive the display: they become lost and inert.
    for (IDirectDrawSurface7* s : m_display->surfaces) {
        s->GetImpl()->display = nullptr;
        s->GetImpl()->lost = true;
    }
    if (m_display->context) {
        // Textures and devices share the GlContext and can outlive this object. They test this
        // flag before they delete their GL objects, so it has to be down once the context is
        // destroyed.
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
    // The new object takes its own reference on this one in its constructor, so no AddRef is
    // needed here, unlike in the branch below that returns this object itself.
    if (iid == IID_IDirect3D7) {
        *out = new IDirect3D7(this);
        return DD_OK;
    }
    if (iid == IID_IDirectDraw7) {
        AddRef();
        *out = this;
        return DD_OK;
    }
    return DDERR_UNSUPPORTED;
}

HRESULT IDirectDraw7::GetCaps(DDCAPS* hardware, DDCAPS* emulation)
{
    // Either pointer may be null and is then skipped. Both get the same answer, with total and
    // free memory fixed at 256 MB whatever has been allocated.
    for (DDCAPS* caps : { hardware, emulation }) {
        if (caps) {
            *caps = DDCAPS {};
            caps->dwCaps2 = DDCAPS2_CANRENDERWINDOWED;
            caps->dwVidMemTotal = caps->dwVidMemFree = 256u << 20;
        }
    }
    return DD_OK;
}

HRESULT IDirectDraw7::EnumDisplayModes(std::uint32_t, const DDSURFACEDESC2*, const ModeCallback& callback)
{
    for (const TestDisplayMode& m : DisplayModes())
        if (!callback(ModeDesc(m.width, m.height, m.bpp, m.refreshRate)))
            break;
    return DD_OK;
}

HRESULT IDirectDraw7::SetCooperativeLevel(Window* window, std::uint32_t flags)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::SetCooperativeLevel))
        return injected;
    SDL_Window* sdl = SdlWindowOf(window);
    const bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
    // Exclusive mode is accepted only together with DDSCL_FULLSCREEN, and a window without an SDL
    // window behind it is refused. Both are checked before anything is changed.
    if (!sdl || (exclusive && (flags & DDSCL_FULLSCREEN) == 0))
        return DDERR_INVALIDPARAMS;
    MutableTrace().cooperativeFlags = flags;
    DirectDrawDisplay& d = *m_display;
    if (!d.context) {
        // SDL reads these attributes when the context is created, so they must be set first. The
        // compatibility profile is needed for fixed-function calls such as glShadeModel.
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
        GLint bits[4] {};
        for (int c = 0; c < 4; ++c)
            glGetIntegerv(GLenum(GL_RED_BITS + c), &bits[c]);
        // A target may replace its own GL_RGB8 buffer with the window only if the window has the
        // same layout: 8 bits per colour and no alpha, so that destination alpha reads as 1 in
        // both.
        d.context->windowLikeTargets = bits[0] == 8 && bits[1] == 8 && bits[2] == 8 && bits[3] == 0;
        // The first viewport is the size of the framebuffer the window really has.
        GLint viewport[4] {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        d.context->windowWidth = viewport[2];
        d.context->windowHeight = viewport[3];
        glGetIntegerv(GL_DEPTH_BITS, &d.context->windowDepthBits);
        glGetIntegerv(GL_STENCIL_BITS, &d.context->windowStencilBits);
        // Direct3D's clip depth runs from 0 to 1; every other difference is handled per call.
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
        // Texture memory is packed without padding. At GL's default alignment of 4, a 16-bit level
        // one texel wide would be read at 4 bytes a row instead of 2 and come out skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
    } else {
        // The context is made once and kept, with its surfaces, on later calls; these only make it
        // current on the given window.
        SDL_GL_MakeCurrent(sdl, d.context->context);
    }
    if (!d.listening) {
        AddRawEventListener(OnRawEvent, m_display);
        d.listening = true;
    }
    d.window = window;
    d.exclusive = exclusive;
    d.exclusiveLost = false;
    // Outside exclusive mode a chosen display mode has no meaning. Clearing it makes
    // GetDisplayMode report the desktop again.
    if (!exclusive)
        d.modeSet = false;
    // Taken anew on every call: TestCooperativeLevel compares the desktop with this to notice a
    // mode change under a windowed display.
    EnumCurrentDisplaySettings(&d.desktopAtStart);
    return DD_OK;
}

HRESULT IDirectDraw7::GetDisplayMode(DDSURFACEDESC2* out)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::GetDisplayMode))
        return injected;
    // A mode set in exclusive mode does not reach the monitor, so the desktop settings would give
    // the wrong size. The remembered mode is returned instead.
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

HRESULT IDirectDraw7::SetDisplayMode(
    std::uint32_t width, std::uint32_t height, std::uint32_t bpp, std::uint32_t refreshRate, std::uint32_t)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::SetDisplayMode))
        return injected;
    DDrawTrace& trace = MutableTrace();
    // Recorded before the checks, so the trace also shows requests that are refused below.
    trace.displayMode = { width, height, bpp, refreshRate };
    ++trace.setDisplayModeCalls;
    if (!m_display->exclusive)
        return DDERR_NOEXCLUSIVEMODE;
    const auto modes = DisplayModes();
    // Size and depth must match a listed mode. The refresh rate is not compared, but it is stored
    // with the mode.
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
    // An exclusive display depends on the focus alone, as tracked by OnRawEvent, so the desktop
    // mode is not examined.
    if (d.exclusive)
        return d.exclusiveLost ? DDERR_NOEXCLUSIVEMODE : DD_OK;
    DEVMODE now;
    // Surfaces are lost once, when the change is first seen. After that the flag skips the
    // comparison, so the answer stays DDERR_WRONGMODE even if the desktop goes back to its old
    // mode.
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
    // Only the lost flag is cleared; no GL object is made again here and no contents are filled
    // in.
    for (IDirectDrawSurface7* s : m_display->surfaces)
        s->GetImpl()->lost = false;
    return DD_OK;
}

HRESULT IDirectDraw7::WaitForVerticalBlank(std::uint32_t, void*)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::WaitForVerticalBlank))
        return injected;
    // The wait happens at the next present, which swaps on the vertical blank.
    m_display->verticalBlankRequested = true;
    ++MutableTrace().verticalBlankWaits;
    return DD_OK;
}

HRESULT IDirectDraw7::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** out, void*)
{
    *out = nullptr;
    if (HRESULT injected = TakeInjectedResult(DDrawCall::CreateSurface))
        return injected;
    DirectDrawDisplay& d = *m_display;
    // Surfaces need the GL context, which SetCooperativeLevel makes, so that call has to come
    // first.
    if (!d.context)
        return DDERR_NOCOOPERATIVELEVELSET;
    const std::uint32_t caps = desc->ddsCaps.dwCaps;
    DDSURFACEDESC2 made = *desc;
    // These flags are set on the copy because the finished surface has all four values. Whether
    // the caller gave a pixel format must therefore be read from desc, as the branches below do.
    made.dwFlags |= DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;

    if (caps & DDSCAPS_PRIMARYSURFACE) {
        if (d.primary)
            return DDERR_PRIMARYSURFACEALREADYEXISTS;
        const bool flipping = (caps & DDSCAPS_FLIP) != 0;
        // A flip chain needs exclusive mode, DDSCAPS_COMPLEX and exactly one back buffer. Missing
        // exclusive mode is reported first, with its own error.
        if (flipping && (!d.exclusive || (caps & DDSCAPS_COMPLEX) == 0 || desc->dwBackBufferCount != 1))
            return flipping && !d.exclusive ? DDERR_NOEXCLUSIVEMODE : DDERR_INVALIDCAPS;
        DDSURFACEDESC2 mode;
        GetDisplayMode(&mode);
        // The primary surface has the size and format of the display, so the caller's are
        // overwritten. That is also why the size check comes after this branch.
        made.dwWidth = mode.dwWidth;
        made.dwHeight = mode.dwHeight;
        made.ddpfPixelFormat = mode.ddpfPixelFormat;
        made.ddsCaps.dwCaps |= DDSCAPS_VIDEOMEMORY;
        IDirectDrawSurface7* primary = SurfaceFactory::Make(&d, SurfaceKind::Primary, made);
        d.primary = primary;
        if (flipping) {
            DDSURFACEDESC2 back = made;
            back.ddsCaps.dwCaps
                = DDSCAPS_BACKBUFFER | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
            back.dwBackBufferCount = 0;
            IDirectDrawSurface7* backBuffer = nullptr;
            DDSURFACEDESC2 request = back;
            // Without the primary and texture caps, the nested call goes to the render target
            // branch and does not come back here. DDSCAPS_BACKBUFFER lets it draw straight into
            // the window in exclusive mode.
            request.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_BACKBUFFER;
            // This passes through the whole of CreateSurface again, so an injected result can hit
            // the back buffer as well. On failure the primary is released and the error passed on.
            if (HRESULT hr = CreateSurface(&request, &backBuffer, nullptr); Failed(hr)) {
                primary->Release();
                return hr;
            }
            // The surface was made as a plain offscreen target; from here on it reports the caps
            // of a back buffer in a flip chain.
            backBuffer->GetImpl()->desc.ddsCaps = back.ddsCaps;
            primary->GetImpl()->backBuffer = backBuffer;
        }
        *out = primary;
        return DD_OK;
    }

    // Both sides must lie between 1 and MAX_SURFACE_SIZE. This covers every kind of surface except
    // the primary.
    if (desc->dwWidth == 0 || desc->dwHeight == 0 || desc->dwWidth > MAX_SURFACE_SIZE
        || desc->dwHeight > MAX_SURFACE_SIZE)
        return DDERR_INVALIDPARAMS;

    if (caps & DDSCAPS_ZBUFFER) {
        if ((desc->ddpfPixelFormat.dwFlags & DDPF_ZBUFFER) == 0)
            return DDERR_INVALIDPIXELFORMAT;
        IDirectDrawSurface7* z = SurfaceFactory::Make(&d, SurfaceKind::ZBuffer, made);
        IDirectDrawSurface7::Impl& i = *z->GetImpl();
        const GLenum format = DepthFormat(desc->ddpfPixelFormat, i.hasStencil);
        NoteIssuedCall();
        glGenRenderbuffers(1, &i.depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, i.depthBuffer);
        glRenderbufferStorage(
            GL_RENDERBUFFER, format, static_cast<GLsizei>(made.dwWidth), static_cast<GLsizei>(made.dwHeight));
        *out = z;
        return DD_OK;
    }

    if (caps & DDSCAPS_3DDEVICE && !(caps & DDSCAPS_TEXTURE)) {
        // A render target without a format of its own takes the display's: the exclusive mode's if
        // one is set, otherwise the desktop's.
        if ((desc->dwFlags & DDSD_PIXELFORMAT) == 0) {
            DDSURFACEDESC2 mode;
            GetDisplayMode(&mode);
            made.ddpfPixelFormat = mode.ddpfPixelFormat;
        }
        IDirectDrawSurface7* target = SurfaceFactory::Make(&d, SurfaceKind::RenderTarget, made);
        IDirectDrawSurface7::Impl& i = *target->GetImpl();
        // A target of the window's size draws into the window itself and is shown without a
        // copy: the first such target of a windowed display, or the back buffer of a flip
        // chain whose mode is the window's size. A mode the window does not have is scaled
        // over it, so keeps its copy.
        int drawableW = 0, drawableH = 0;
        SDL_GL_GetDrawableSize(d.context->window, &drawableW, &drawableH);
        // The last two comparisons use the size the framebuffer had when the context was made. If
        // the window has been resized since, the target gets buffers of its own even when it
        // matches the new size.
        if ((!d.exclusive || (caps & DDSCAPS_BACKBUFFER)) && !d.windowTarget && d.context->windowLikeTargets
            && made.dwWidth == static_cast<std::uint32_t>(drawableW)
            && made.dwHeight == static_cast<std::uint32_t>(drawableH) && drawableW == d.context->windowWidth
            && drawableH == d.context->windowHeight) {
            // Returns before any renderbuffer or framebuffer is generated. windowTarget marks the
            // window as taken, so a second target of the same size is drawn offscreen.
            i.onWindow = true;
            d.windowTarget = target;
            *out = target;
            return DD_OK;
        }
        NoteIssuedCall();
        glGenRenderbuffers(1, &i.colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, i.colorBuffer);
        // No alpha channel, as the display formats have none: destination alpha reads as 1.
        glRenderbufferStorage(
            GL_RENDERBUFFER, GL_RGB8, static_cast<GLsizei>(made.dwWidth), static_cast<GLsizei>(made.dwHeight));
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

    // Neither texture nor target: the surface gets no GL object here. The format check above has
    // already limited it to 16 or 32 bits.
    if ((caps & DDSCAPS_TEXTURE) == 0) {
        *out = SurfaceFactory::Make(&d, SurfaceKind::SystemMemory, made);
        return DD_OK;
    }

    // A chain needs the cap, the count flag and a count above 1. If any is missing, the texture
    // has a single level.
    const bool mipmapped = (caps & DDSCAPS_MIPMAP) && (desc->dwFlags & DDSD_MIPMAPCOUNT) && desc->dwMipMapCount > 1;
    std::uint32_t levels = 1;
    if (mipmapped) {
        const std::uint32_t largest = std::max(made.dwWidth, made.dwHeight);
        std::uint32_t possible = 1;
        // Counts the levels down to a size of 1. For 256, shifts by 1 to 8 leave something and the
        // shift by 9 gives 0, so 9 levels are possible. glTexStorage2D refuses more, hence the
        // minimum taken below.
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
    // Picks storage with the same bits as the surface format. A 32-bit format without alpha gets
    // GL_RGB8, so sampling returns an alpha of 1 whatever its unused byte holds.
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
    // Makes one surface per level, all over the same texture, and links each to the one before
    // through nextLevel. FlushTextureMemory later follows these links from the top.
    for (std::uint32_t level = 0; level < levels; ++level) {
        DDSURFACEDESC2 levelDesc = made;
        levelDesc.dwWidth = w;
        levelDesc.dwHeight = h;
        // Counts the levels from this one down: in a chain of 4 the surfaces report 4, 3, 2 and 1.
        levelDesc.dwMipMapCount = levels - level;
        IDirectDrawSurface7* s = SurfaceFactory::Make(&d, SurfaceKind::Texture, levelDesc);
        s->GetImpl()->texture = texture;
        s->GetImpl()->level = level;
        if (previous)
            previous->GetImpl()->nextLevel = s;
        else
            top = s;
        previous = s;
        // Each side is halved but never falls below 1, as GL expects of mip levels: 64x16 goes on
        // as 32x8, 16x4, 8x2, 4x1, 2x1 and 1x1.
        w = std::max(w / 2, 1u);
        h = std::max(h / 2, 1u);
    }
    *out = top;
    return DD_OK;
}

} // namespace platform
