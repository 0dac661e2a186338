// A surface of the display object: the window, a framebuffer object, a depth renderbuffer, a
// level of a GL texture or plain memory.

#include "platform/gl/GlIssue.h"
#include "platform/gl/SurfaceImpl.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Copies a render target onto the window's framebuffer at `dest` (window pixels, origin
// top-left), unless it drew there itself, and shows it.
HRESULT PresentToWindow(IDirectDrawSurface7::Impl& source, const RECT& dest, int swapInterval)
{
    GlContext& context = *source.context;
    int drawableW = 0, drawableH = 0;
    SDL_GL_GetDrawableSize(context.window, &drawableW, &drawableH);
    if (source.onWindow) {
        // The picture is already where it is shown, unless the window no longer has the
        // target's size or it goes elsewhere: then the target draws apart from the next frame.
        if (dest.left != 0 || dest.top != 0 || dest.right != drawableW || dest.bottom != drawableH
            || source.desc.dwWidth != static_cast<std::uint32_t>(drawableW)
            || source.desc.dwHeight != static_cast<std::uint32_t>(drawableH))
            MoveOffWindow(source);
        // MoveOffWindow clears onWindow, so a target that has just moved away is not marked as
        // shown.
        source.shown = source.onWindow;
    } else {
        ++MutableTrace().presentCopies;
        ORV_GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, source.framebuffer));
        ORV_GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0));
        // The scissor test also clips blits, so leaving it on could crop the picture.
        ORV_GL(glDisable(GL_SCISSOR_TEST));
        // GL counts rows from the bottom, so top and bottom are subtracted from the drawable
        // height. With a height of 600, a dest from 0 to 480 lands on GL rows 120 to 600. Linear
        // filtering smooths the picture when the sizes differ.
        ORV_GL(
            glBlitFramebuffer(0, 0, static_cast<GLint>(source.desc.dwWidth), static_cast<GLint>(source.desc.dwHeight),
                dest.left, drawableH - dest.bottom, dest.right, drawableH - dest.top, GL_COLOR_BUFFER_BIT, GL_LINEAR));
        // Window framebuffer 0 is still bound for drawing here; rebinding the target keeps later
        // draws out of the window.
        ORV_GL(glBindFramebuffer(GL_FRAMEBUFFER, source.framebuffer));
    }
    // While recording, the present is only counted: there is no swap, no swap interval change and
    // no wait.
    if (g_gl_recording) {
        ++g_gl_record.calls;
        ++g_gl_record.presents;
        return DD_OK;
    }
    context.SetSwapInterval(swapInterval);
    // The pacer stands in for vertical sync only when sync was asked for and the context has noted
    // a refusal. It waits before the swap, so the picture appears on the beat.
    if (swapInterval > 0 && context.m_swap_interval_refused) {
        DEVMODE desktop;
        EnumCurrentDisplaySettings(&desktop);
        context.m_pacer.WaitForNextRefresh(desktop.dmDisplayFrequency);
    }
    SDL_GL_SwapWindow(context.window);
    return DD_OK;
}

} // namespace

// Does nothing for a target already off the window, so callers need not check. On return the new
// framebuffer is left bound.
void MoveOffWindow(IDirectDrawSurface7::Impl& target)
{
    if (!target.onWindow)
        return;
    target.onWindow = false;
    NoteIssuedCall();
    // The display may already name another surface as its window target; that entry must stay.
    if (target.display && target.display->windowTarget && target.display->windowTarget->GetImpl() == &target)
        target.display->windowTarget = nullptr;
    glGenRenderbuffers(1, &target.colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, target.colorBuffer);
    // Storage takes the surface's own size, not the window's, which may have changed since.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, static_cast<GLsizei>(target.desc.dwWidth),
        static_cast<GLsizei>(target.desc.dwHeight));
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.colorBuffer);
    // A z-buffer attached while the target used the window's own depth was only recorded, so it
    // has to join the new framebuffer here.
    if (target.zBuffer) {
        const IDirectDrawSurface7::Impl& z = *target.zBuffer->GetImpl();
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, z.depthBuffer);
        // One renderbuffer holds both depth and stencil, so the same name goes to both attachment
        // points.
        if (z.hasStencil)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, z.depthBuffer);
    }
}

IDirectDrawSurface7::IDirectDrawSurface7()
    : m_impl(new Impl)
{}

IDirectDrawSurface7::~IDirectDrawSurface7()
{
    Impl& i = *m_impl;
    // The display holds plain pointers to its surfaces, so each place that may name this one is
    // cleared before the memory goes.
    if (i.display) {
        std::erase(i.display->surfaces, this);
        if (i.display->primary == this)
            i.display->primary = nullptr;
        if (i.display->windowTarget == this)
            i.display->windowTarget = nullptr;
    }
    if (i.backBuffer)
        i.backBuffer->Release();
    if (i.zBuffer)
        i.zBuffer->Release();
    // Each level holds the next one's reference, so dropping the top level can unwind the whole
    // mip chain.
    if (i.nextLevel)
        i.nextLevel->Release();
    if (i.clipper)
        i.clipper->Release();
    // GL names can be deleted only while their context lives. The shared pointer keeps the
    // GlContext object readable even after that, so its alive flag can still be tested.
    if (i.context && i.context->alive) {
        NoteIssuedCall();
        if (i.framebuffer)
            glDeleteFramebuffers(1, &i.framebuffer);
        if (i.colorBuffer)
            glDeleteRenderbuffers(1, &i.colorBuffer);
        if (i.depthBuffer)
            glDeleteRenderbuffers(1, &i.depthBuffer);
    }
    delete m_impl;
}

HRESULT IDirectDrawSurface7::GetAttachedSurface(const DDSCAPS2* caps, IDirectDrawSurface7** out)
{
    *out = nullptr;
    IDirectDrawSurface7* found = nullptr;
    // When several caps bits are set, the first one with a surface behind it wins, in the order
    // back buffer, next mip level, z-buffer. A bit without a matching surface falls through to the
    // next.
    if ((caps->dwCaps & DDSCAPS_BACKBUFFER) && m_impl->backBuffer)
        found = m_impl->backBuffer;
    else if ((caps->dwCaps & DDSCAPS_MIPMAP) && m_impl->nextLevel)
        found = m_impl->nextLevel;
    else if ((caps->dwCaps & DDSCAPS_ZBUFFER) && m_impl->zBuffer)
        found = m_impl->zBuffer;
    if (!found)
        return DDERR_NOTFOUND;
    // The caller gets a reference of its own and must release it.
    found->AddRef();
    *out = found;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::AddAttachedSurface(IDirectDrawSurface7* surface)
{
    // A nonzero injected result ends the call before any surface state changes.
    if (HRESULT injected = TakeInjectedResult(DDrawCall::AddAttachedSurface))
        return injected;
    Impl& i = *m_impl;
    if (!surface || surface->m_impl->kind != SurfaceKind::ZBuffer || i.kind != SurfaceKind::RenderTarget)
        return DDERR_CANNOTATTACHSURFACE;
    if (i.zBuffer)
        return DDERR_SURFACEALREADYATTACHED;
    const Impl& z = *surface->m_impl;
    // Colour and depth must match in size exactly; a larger z-buffer is refused too.
    if (z.desc.dwWidth != i.desc.dwWidth || z.desc.dwHeight != i.desc.dwHeight)
        return DDERR_CANNOTATTACHSURFACE;
    if (!i.context || !i.context->alive)
        return DDERR_SURFACELOST;
    surface->AddRef();
    // Set before any move off the window, because MoveOffWindow attaches whatever zBuffer holds.
    // The reference taken above is dropped in the destructor.
    i.zBuffer = surface;
    MutableTrace().zBufferAttached = true;
    if (i.onWindow) {
        // The window's own depth serves when it is the z-buffer's; otherwise the target
        // needs a framebuffer the z-buffer can join.
        const int depthBits = z.hasStencil ? 24 : static_cast<int>(z.desc.ddpfPixelFormat.dwZBufferBitDepth);
        // A z-buffer with stencil counts as 24 depth bits and also needs 8 stencil bits in the
        // window. A 16-bit z-buffer on a window with 24 depth bits does not match, so the target
        // moves off.
        if (depthBits == i.context->windowDepthBits && (!z.hasStencil || i.context->windowStencilBits == 8))
            return DD_OK;
        MoveOffWindow(i);
        return DD_OK;
    }
    NoteIssuedCall();
    glBindFramebuffer(GL_FRAMEBUFFER, i.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, z.depthBuffer);
    if (z.hasStencil)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, z.depthBuffer);
    return DD_OK;
}

HRESULT IDirectDrawSurface7::GetSurfaceDesc(DDSURFACEDESC2* out)
{
    *out = m_impl->desc;
    // Pixels are reachable only through Lock, so no address is given out here.
    out->lpSurface = nullptr;
    // Rows are packed without padding: 640 pixels at 16 bits give a pitch of 1280 bytes.
    out->lPitch = static_cast<std::int32_t>(m_impl->desc.dwWidth * m_impl->BytesPerPixel());
    return DD_OK;
}

HRESULT IDirectDrawSurface7::Flip(IDirectDrawSurface7*, std::uint32_t flags)
{
    if (HRESULT injected = TakeInjectedResult(DDrawCall::Flip))
        return injected;
    Impl& i = *m_impl;
    if (i.kind != SurfaceKind::Primary || !i.backBuffer)
        return DDERR_NOTFLIPPABLE;
    // The primary and its back buffer carry separate lost flags, and either one stops the flip.
    if (i.lost || !i.display || i.backBuffer->m_impl->lost)
        return DDERR_SURFACELOST;
    DDrawTrace& trace = MutableTrace();
    trace.flipFlags = flags;
    ++trace.flips;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(i.context->window, &w, &h);
    // The display mode is not switched for real: the back buffer is scaled over the window.
    return PresentToWindow(*i.backBuffer->m_impl, RECT { 0, 0, w, h }, (flags & DDFLIP_NOVSYNC) ? 0 : 1);
}

// Handles two pairs: a render target onto the primary, which presents it, and memory or a texture
// into a texture level, which uploads it. Other pairs are unsupported. The source rectangle and
// the flags are ignored, so the whole source is used.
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
        // Without a destination rectangle the picture goes unscaled to the window's top-left
        // corner.
        RECT dest { 0, 0, static_cast<std::int32_t>(s.desc.dwWidth), static_cast<std::int32_t>(s.desc.dwHeight) };
        Window* window = i.clipper ? i.clipper->GetWindow() : i.display->window;
        if (destRect) {
            POINT origin;
            ClientToScreen(window, &origin);
            // The rectangle arrives in screen coordinates, while PresentToWindow wants window
            // pixels. With the client area at x 100, a left edge of 110 becomes 10.
            dest = RECT { destRect->left - origin.x, destRect->top - origin.y, destRect->right - origin.x,
                destRect->bottom - origin.y };
        }
        ++MutableTrace().presentBlts;
        const int interval = i.display->verticalBlankRequested ? 1 : 0;
        // A request for the vertical blank serves one present; the next blit runs unsynced unless
        // it is asked for again.
        i.display->verticalBlankRequested = false;
        return PresentToWindow(s, dest, interval);
    }
    if (i.kind == SurfaceKind::Texture && (s.kind == SurfaceKind::SystemMemory || s.kind == SurfaceKind::Texture)) {
        // Uploads neither scale nor crop, so both levels must have the same size.
        if (s.desc.dwWidth != i.desc.dwWidth || s.desc.dwHeight != i.desc.dwHeight
            || !TakesTexelsOf(i.desc.ddpfPixelFormat, s.desc.ddpfPixelFormat))
            return DDERR_UNSUPPORTED;
        if (!s.memory)
            return DD_OK; // never written: nothing to copy
        return UploadTextureLevel(i, s.memory.get(), static_cast<std::int32_t>(s.desc.dwWidth * s.BytesPerPixel()),
                   s.desc.ddpfPixelFormat)
            ? DD_OK
            : DDERR_GENERIC;
    }
    return DDERR_UNSUPPORTED;
}

// Hands out the surface's system memory for the whole surface; partial rectangles are refused.
// Only textures and system-memory surfaces have such memory, and a second lock fails until Unlock.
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
    // A surface asked for in system memory is a staging copy its owner fills whole before it
    // is copied anywhere, so its bytes are not cleared first; any other starts black.
    if (!i.memory) {
        const std::size_t size = pitch * i.desc.dwHeight;
        i.memory = (i.desc.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY) ? std::make_unique_for_overwrite<std::uint8_t[]>(size)
                                                                  : std::make_unique<std::uint8_t[]>(size);
    }
    i.locked = true;
    *desc = i.desc;
    // The surface keeps ownership of this memory. It stays allocated after Unlock, so a later lock
    // sees the earlier contents.
    desc->lpSurface = i.memory.get();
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
    // Set even if the caller wrote nothing, since writes through the pointer cannot be observed.
    m_impl->dirty = true;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::SetClipper(IDirectDrawClipper* clipper)
{
    // The new clipper is referenced before the old one is released, so setting the same clipper
    // again cannot destroy it in between. Null just detaches the old one.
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

// Only clears the lost flag, and only once the display is in the right mode and any exclusive
// access is held again. Pixel contents are not brought back.
HRESULT IDirectDrawSurface7::Restore()
{
    if (!m_impl->display)
        return DDERR_SURFACELOST;
    if (m_impl->display->wrongMode)
        return DDERR_WRONGMODE;
    if (m_impl->display->exclusive && m_impl->display->exclusiveLost)
        return DDERR_NOEXCLUSIVEMODE;
    m_impl->lost = false;
    return DD_OK;
}

} // namespace platform
