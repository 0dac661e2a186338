#include "engine/render/TexelWriter.h"

#include "engine/render/Image.h"

#include <bit>
#include <cstddef>
#include <cstring>

using namespace platform;

namespace {

// Where a channel's 8 bits go in a pixel of the format.
struct ChannelPlacement {
    std::uint32_t mask { 0 };
    int shift { 0 };
    int loss { 0 };

    explicit ChannelPlacement(std::uint32_t m)
        : mask(m)
    {
        if (mask != 0) {
            shift = std::countr_zero(mask);
            const int width = 32 - std::countl_zero(mask) - shift;
            loss = 8 - width;
        }
    }

    std::uint32_t Place(std::uint32_t value) const
    {
        if (mask == 0) {
            return 0;
        }
        const std::uint32_t reduced = loss >= 0 ? value >> loss : value << -loss;
        return (reduced << shift) & mask;
    }
};

// 32-bit texels with 8-bit red, green and blue from bit 16 down, and alpha on top or none:
// the formats the device offers first, so nearly every picture takes these loops.
bool IsEightBitArgb(const DDPIXELFORMAT& format)
{
    return format.dwRGBBitCount == 32 && format.dwRBitMask == 0xFF0000 && format.dwGBitMask == 0xFF00
        && format.dwBBitMask == 0xFF && (format.dwRGBAlphaBitMask == 0xFF000000 || format.dwRGBAlphaBitMask == 0);
}

// The same channels with red in the low byte and blue at bit 16: the picture's own byte order.
bool IsEightBitAbgr(const DDPIXELFORMAT& format)
{
    return format.dwRGBBitCount == 32 && format.dwRBitMask == 0xFF && format.dwGBitMask == 0xFF00
        && format.dwBBitMask == 0xFF0000 && (format.dwRGBAlphaBitMask == 0xFF000000 || format.dwRGBAlphaBitMask == 0);
}

void RgbaRowToAbgr(const std::uint8_t* from, std::uint8_t* to, std::uint32_t width, bool alpha)
{
    std::memcpy(to, from, std::size_t(width) * 4);
    if (!alpha) {
        for (std::uint32_t x = 0; x < width; ++x) {
            to[std::size_t(x) * 4 + 3] = 0;
        }
    }
}

void RgbRowToAbgr(const std::uint8_t* from, std::uint8_t* to, std::uint32_t width, std::uint32_t alpha)
{
    for (std::uint32_t x = 0; x < width; ++x, from += 3) {
        const std::uint32_t v = alpha | std::uint32_t(from[2]) << 16 | std::uint32_t(from[1]) << 8 | from[0];
        std::memcpy(to + std::size_t(x) * 4, &v, 4);
    }
}

// R, G, B, A bytes read as one little-endian word become A, R, G, B once red and blue trade
// places; a format without alpha gets 0 there.
void RgbaRowToArgb(const std::uint8_t* from, std::uint8_t* to, std::uint32_t width, bool alpha)
{
    CopySwappingRedAndBlue(from, to, width);
    if (!alpha) {
        for (std::uint32_t x = 0; x < width; ++x) {
            to[std::size_t(x) * 4 + 3] = 0;
        }
    }
}

void RgbRowToArgb(const std::uint8_t* from, std::uint8_t* to, std::uint32_t width, std::uint32_t alpha)
{
    for (std::uint32_t x = 0; x < width; ++x, from += 3) {
        const std::uint32_t v = alpha | std::uint32_t(from[0]) << 16 | std::uint32_t(from[1]) << 8 | from[2];
        std::memcpy(to + std::size_t(x) * 4, &v, 4);
    }
}

// A wider build for processors that have it is picked when the program loads (by GCC; clang
// wants that on the header's declaration). The choice runs before ThreadSanitizer's runtime is
// up, and its instrumented resolver would crash there, so that build keeps the plain version.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define ORV_WIDER_BUILD_PICKED_AT_LOAD __attribute__((target_clones("avx2", "default")))
#else
#define ORV_WIDER_BUILD_PICKED_AT_LOAD
#endif

} // namespace

ORV_WIDER_BUILD_PICKED_AT_LOAD void CopySwappingRedAndBlue(
    const std::uint8_t* from, std::uint8_t* to, std::uint32_t pixels)
{
    // Eight pixels a step as whole words in a vector, which plain SSE2 does in a few
    // instructions; this runs over every texel of every picture.
    using Words = std::uint32_t __attribute__((vector_size(32)));
    std::uint32_t x = 0;
    for (; x + 8 <= pixels; x += 8) {
        Words v;
        std::memcpy(&v, from + std::size_t(x) * 4, 32);
        v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
        std::memcpy(to + std::size_t(x) * 4, &v, 32);
    }
    for (; x < pixels; ++x) {
        const std::uint8_t* p = from + std::size_t(x) * 4;
        const std::uint8_t r = p[0], g = p[1], b = p[2], a = p[3];
        std::uint8_t* q = to + std::size_t(x) * 4;
        q[0] = b;
        q[1] = g;
        q[2] = r;
        q[3] = a;
    }
}

DDPIXELFORMAT StagingFormat(const DDPIXELFORMAT& format)
{
    if (!IsEightBitArgb(format)) {
        return format;
    }
    DDPIXELFORMAT twin = format;
    twin.dwRBitMask = 0xFF;
    twin.dwBBitMask = 0xFF0000;
    return twin;
}

void WriteTexels(const Image& picture, const DDPIXELFORMAT& format, std::uint8_t* surface, std::int32_t pitch)
{
    const std::uint32_t b = picture.GetBytesPerPixel();
    const bool argb = IsEightBitArgb(format);
    if ((!argb && !IsEightBitAbgr(format)) || (b != 3 && b != 4)) {
        WriteTexelsByChannel(picture, format, surface, pitch);
        return;
    }
    const std::uint32_t alpha = format.dwRGBAlphaBitMask;
    for (std::uint32_t y = 0; y < picture.GetHeight(); ++y) {
        std::uint8_t* row = surface + std::ptrdiff_t(y) * pitch;
        const std::uint8_t* from = picture.GetRow(y);
        if (b == 4) {
            (argb ? RgbaRowToArgb : RgbaRowToAbgr)(from, row, picture.GetWidth(), alpha != 0);
        } else {
            (argb ? RgbRowToArgb : RgbRowToAbgr)(from, row, picture.GetWidth(), alpha);
        }
    }
}

void WriteTexelsByChannel(const Image& picture, const DDPIXELFORMAT& format, std::uint8_t* surface, std::int32_t pitch)
{
    const ChannelPlacement red(format.dwRBitMask);
    const ChannelPlacement green(format.dwGBitMask);
    const ChannelPlacement blue(format.dwBBitMask);
    const ChannelPlacement alpha(format.dwRGBAlphaBitMask);
    const bool wide = format.dwRGBBitCount == 32;
    const std::uint32_t b = picture.GetBytesPerPixel();
    for (std::uint32_t y = 0; y < picture.GetHeight(); ++y) {
        const std::uint8_t* from = picture.GetRow(y);
        std::uint8_t* row = surface + std::ptrdiff_t(y) * pitch;
        for (std::uint32_t x = 0; x < picture.GetWidth(); ++x, from += b) {
            const std::uint32_t value
                = red.Place(from[0]) + green.Place(from[1]) + blue.Place(from[2]) + alpha.Place(b == 4 ? from[3] : 255);
            if (wide) {
                std::memcpy(row + x * 4, &value, 4);
            } else {
                const auto narrow = static_cast<std::uint16_t>(value);
                std::memcpy(row + x * 2, &narrow, 2);
            }
        }
    }
}
