/*
 * Creates the GL storage behind texture surfaces and fills it from system memory. Every mip
 * surface of a chain has its own level number but shares one GlTexture. FlushTextureMemory walks
 * the chain and hands dirty levels to UploadTextureLevel, which has Ensure make the storage on
 * first need, picks the GL transfer format from the pixel masks and copies the texels. Binds go
 * through the context's shadow, so that later draws know which texture is really bound.
 */
#include "platform/gl/GlTexture.h"

#include "platform/gl/GlIssue.h"
#include "platform/gl/SurfaceImpl.h"

#include <cstring>

namespace platform {

// Size, format and level count must be final before the first call: glTexStorage2D fixes them for
// good, and later calls return early because the name is set.
bool GlTexture::Ensure()
{
    if (name != 0)
        return true;
    if (!context || !context->alive)
        return false;
    // Made on first use, so that a system-memory surface that only feeds blits never has one.
    NoteIssuedCall();
    glGenTextures(1, &name);
    context->shadow.BindTextureForObjectWork(name);
    glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(levels), internalFormat, static_cast<GLsizei>(width),
        static_cast<GLsizei>(height));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
    return true;
}

GlTexture::~GlTexture()
{
    // GL may hand a deleted name out again. If the shadow still held it, binding a new texture
    // with the same number would be skipped.
    if (context && context->alive && name != 0) {
        NoteIssuedCall();
        glDeleteTextures(1, &name);
        context->shadow.ForgetTexture(name);
    }
}

// ---- texture uploads ----------------------------------------------------------------------

namespace {

bool SameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b)
{
    return a.dwRGBBitCount == b.dwRGBBitCount && a.dwRBitMask == b.dwRBitMask && a.dwGBitMask == b.dwGBitMask
        && a.dwBBitMask == b.dwBBitMask && a.dwRGBAlphaBitMask == b.dwRGBAlphaBitMask;
}

bool IsRedFirst(const DDPIXELFORMAT& pf)
{
    return pf.dwRGBBitCount == 32 && pf.dwRBitMask == 0xFF && pf.dwGBitMask == 0xFF00 && pf.dwBBitMask == 0xFF0000;
}

} // namespace

bool TakesTexelsOf(const DDPIXELFORMAT& format, const DDPIXELFORMAT& layout)
{
    if (SameFormat(format, layout))
        return true;
    // With equal alpha masks, a format with red at 0xFF0000 takes a layout with red at 0xFF. If
    // one has alpha and the other none, the answer is false.
    return format.dwRGBBitCount == 32 && format.dwRBitMask == 0xFF0000 && format.dwGBitMask == 0xFF00
        && format.dwBBitMask == 0xFF && IsRedFirst(layout) && layout.dwRGBAlphaBitMask == format.dwRGBAlphaBitMask;
}

bool UploadTextureLevel(
    IDirectDrawSurface7::Impl& level, const void* pixels, std::int32_t pitch, const DDPIXELFORMAT& layout)
{
    if (!level.texture || !level.texture->Ensure())
        return false;
    const DDPIXELFORMAT& pf = layout;
    GLenum format = GL_BGRA;
    GLenum type = GL_UNSIGNED_INT_8_8_8_8_REV;
    if (IsRedFirst(pf)) {
        // Bytes in the order the driver keeps them: it copies rows rather than turning each
        // texel, several times faster on the software rasteriser.
        format = GL_RGBA;
        type = GL_UNSIGNED_BYTE;
    } else if (pf.dwRGBBitCount == 16) {
        if (pf.dwGBitMask == 0x07E0) {
            format = GL_RGB;
            type = GL_UNSIGNED_SHORT_5_6_5;
        } else if (pf.dwRGBAlphaBitMask == 0xF000) {
            type = GL_UNSIGNED_SHORT_4_4_4_4_REV;
        } else {
            type = GL_UNSIGNED_SHORT_1_5_5_5_REV;
        }
    }
    NoteIssuedCall();
    level.context->shadow.BindTextureForObjectWork(level.texture->name);
    // GL counts the row length in texels, not bytes: a pitch of 512 at 2 bytes per texel gives
    // 256. Zero, set again below, means rows as long as the upload is wide.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / static_cast<std::int32_t>(level.BytesPerPixel()));
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level.level), 0, 0, static_cast<GLsizei>(level.desc.dwWidth),
        static_cast<GLsizei>(level.desc.dwHeight), format, type, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return true;
}

void FlushTextureMemory(IDirectDrawSurface7::Impl& top)
{
    for (IDirectDrawSurface7::Impl* level = &top; level;
         level = level->nextLevel ? level->nextLevel->GetImpl() : nullptr) {
        if (level->dirty && level->memory) {
            UploadTextureLevel(*level, level->memory.get(),
                static_cast<std::int32_t>(level->desc.dwWidth * level->BytesPerPixel()), level->desc.ddpfPixelFormat);
            level->dirty = false;
        }
    }
}

} // namespace platform
