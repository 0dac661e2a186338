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

// `layout` is the format of the pixels: the level's own, or a twin that TakesTexelsOf accepts.
bool UploadTextureLevel(
    IDirectDrawSurface7::Impl& level, const void* pixels, std::int32_t pitch, const DDPIXELFORMAT& layout);
// Whether pixels of `layout` can fill a texture of `format`: the same format, or for the 8-bit
// 32-bit formats the same with red and blue traded (red in the low byte), the order in which
// the driver takes texels without a conversion of its own.
bool TakesTexelsOf(const DDPIXELFORMAT& format, const DDPIXELFORMAT& layout);
// Uploads pending memory of a texture level before it is drawn with.
void FlushTextureMemory(IDirectDrawSurface7::Impl& level);

} // namespace platform
