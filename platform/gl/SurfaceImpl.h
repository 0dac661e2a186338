#pragma once

// The state behind a surface, for the display layer's own files.

#include "platform/DDraw7.h"
#include "platform/gl/DirectDrawDisplay.h"
#include "platform/gl/GlContext.h"
#include "platform/gl/GlTexture.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

enum class SurfaceKind {
    Primary,      // the window
    RenderTarget, // back buffer or 3D off-screen surface: a framebuffer object
    ZBuffer,      // a depth renderbuffer
    Texture,      // one level of a GL texture; memory only while it has been locked
    SystemMemory, // plain memory
};

struct IDirectDrawSurface7::Impl {
    DirectDrawDisplay* display { nullptr };
    std::shared_ptr<GlContext> context;
    SurfaceKind kind { SurfaceKind::SystemMemory };
    DDSURFACEDESC2 desc;
    bool lost { false };
    bool locked { false };
    IDirectDrawClipper* clipper { nullptr };

    // Render target: colour renderbuffer and framebuffer, or the window's framebuffer 0 when
    // `onWindow`; the attached z-buffer is referenced.
    bool onWindow { false };
    // On the window: presented, with nothing drawn since. The picture is then the front
    // buffer's, as a swap leaves the back buffer undefined.
    bool shown { false };
    GLuint framebuffer { 0 };
    GLuint colorBuffer { 0 };
    IDirectDrawSurface7* zBuffer { nullptr };
    // Z-buffer.
    GLuint depthBuffer { 0 };
    bool hasStencil { false };
    // Primary of a flip chain: its back buffer, owned by the chain.
    IDirectDrawSurface7* backBuffer { nullptr };

    // Texture level; the next level is owned by this one.
    std::shared_ptr<GlTexture> texture;
    std::uint32_t level { 0 };
    IDirectDrawSurface7* nextLevel { nullptr };

    // Lockable memory (system-memory surfaces, and textures after a lock), made at the first
    // lock. `dirty` marks memory newer than the GL texture.
    std::unique_ptr<std::uint8_t[]> memory;
    bool dirty { false };

    std::uint32_t BytesPerPixel() const { return desc.ddpfPixelFormat.dwRGBBitCount == 16 ? 2 : 4; }
};

// Gives a render target on the window a framebuffer object of its own from now on, with its
// z-buffer attached; the picture on the window is not carried over.
void MoveOffWindow(IDirectDrawSurface7::Impl& target);

struct SurfaceFactory {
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

} // namespace platform
