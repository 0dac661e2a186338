#pragma once

#include "platform/DDraw7.h"
#include "platform/gl/GlContext.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <memory>

namespace platform {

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

bool UploadTextureLevel(IDirectDrawSurface7::Impl& level, const void* pixels, std::int32_t pitch);
// Uploads pending memory of a texture level before it is drawn with.
void FlushTextureMemory(IDirectDrawSurface7::Impl& level);

} // namespace platform
