#pragma once

// Internal to the display layer (DDraw7.cpp, D3DDevice7.cpp): the GL context, the state
// behind a display object and behind a surface. Nothing outside platform/ includes this.

#include "platform/D3D7.h"
#include "platform/DDraw7.h"
#include "platform/DDrawTesting.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// One GL context per display object. Surfaces and devices share it; once the display object
// is gone `alive` is false and they no longer touch GL (their names died with the context).
struct GlContext {
    SDL_Window* window { nullptr };
    SDL_GLContext context { nullptr };
    bool alive { true };
    int swapInterval { -1 };
    void SetSwapInterval(int interval);
};

// Storage of one texture: every mip level of a chain is a surface over the same GL texture.
struct GlTexture {
    std::shared_ptr<GlContext> context;
    GLuint name { 0 };
    GLenum internalFormat { GL_RGBA8 };
    std::uint32_t width { 0 };
    std::uint32_t height { 0 };
    std::uint32_t levels { 1 };
    bool Ensure();
    ~GlTexture();
};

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

    // Render target: colour renderbuffer and framebuffer; the attached z-buffer is referenced.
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

    // Lockable memory (system-memory surfaces, and textures after a lock). `dirty` marks
    // memory newer than the GL texture.
    std::vector<std::uint8_t> memory;
    bool dirty { false };

    std::uint32_t BytesPerPixel() const { return desc.ddpfPixelFormat.dwRGBBitCount == 16 ? 2 : 4; }
};

class DirectDrawDisplay {
public:
    Window* window { nullptr };
    std::shared_ptr<GlContext> context;
    bool exclusive { false };
    bool exclusiveLost { false };
    bool wrongMode { false };
    bool modeSet { false };
    DDSURFACEDESC2 mode;   // the display mode set while exclusive
    DEVMODE desktopAtStart; // the desktop when the cooperative level was set
    bool listening { false };
    bool verticalBlankRequested { false };
    IDirectDrawSurface7* primary { nullptr };
    std::vector<IDirectDrawSurface7*> surfaces; // every live surface made here

    void LoseSurfaces();
};

// Injected result for this call, or DD_OK to go on.
HRESULT TakeInjectedResult(DDrawCall call);
DDrawTrace& MutableTrace();
const TestDisplay* FindTestDisplay();

// The pixel format of a surface of the given depth on this display.
DDPIXELFORMAT DisplayPixelFormat(std::uint32_t bpp);
bool UploadTextureLevel(IDirectDrawSurface7::Impl& level, const void* pixels, std::int32_t pitch);
// Uploads pending memory of a texture level before it is drawn with.
void FlushTextureMemory(IDirectDrawSurface7::Impl& level);

} // namespace platform
