/*
 * Builds, converts and resamples packed pictures in memory. Converting, flipping, filling, merging
 * and resizing work out their pixels in a separate local image and move it to its destination
 * last, so source pixels are never overwritten while they are still being read. Resize hands the
 * work to one of four samplers, which walk the target and map each of its pixels back to source
 * samples. The samplers rely on Resize having turned away empty pictures, because ClampIndex needs
 * at least one sample to choose from. Emptiness is decided by the pixel bytes, not by the width
 * and height.
 */
#include "engine/render/Image.h"

#include "engine/render/ImageCodecRegistry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The weights are single-precision constants, so they add up to slightly more than 1 and
// white keeps its 255 after truncation.
constexpr float kRedWeight = 0.222f;
constexpr float kGreenWeight = 0.707f;
constexpr float kBlueWeight = 0.071f;

// A colour channel as a byte: times 255, truncated toward zero, low byte kept. Values too far
// out of range to truncate become 0 rather than undefined.
std::uint8_t ChannelByte(float value)
{
    // 0.5 gives 127.5 and so 127. Values above 1 wrap instead of saturating: 1.5 gives 382.5,
    // truncated to 382, whose low byte is 126.
    const float scaled = value * 255.0f;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 2147483648.0f) {
        return 0;
    }
    // Going through a signed 64-bit integer keeps negative values well defined: -1 gives -255,
    // whose low byte is 1.
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(scaled) & 0xFF);
}

// Source coordinate of target index i out of n targets over a source of `size` samples, in
// 1/`scale` units; a single target takes the first sample.
std::int64_t ScaledSource(std::uint32_t size, std::uint32_t i, std::uint32_t n, std::int64_t scale)
{
    // A single target would make the divisor below zero.
    if (n <= 1 || size == 0) {
        return 0;
    }
    // The ends line up: target 0 takes sample 0 and target n - 1 takes sample size - 1. With size
    // 4, n 7, scale 256 and i 3 this is 3 * 3 * 256 / 6 = 384, that is sample 1.5. Dividing last
    // keeps the fraction.
    return (std::int64_t(size) - 1) * i * scale / (std::int64_t(n) - 1);
}

// Size must be at least 1: with 0 the upper bound would be -1, below the lower one, which
// std::clamp does not allow.
std::uint32_t ClampIndex(std::int64_t index, std::uint32_t size)
{
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(index, 0, std::int64_t(size) - 1));
}

// The source position is rounded down, not to the closest sample: shrinking 4 rows to 3 reads rows
// 0, 1 and 3.
void ResizeNearest(const Image& source, Image& target)
{
    const std::uint32_t b = source.GetBytesPerPixel();
    for (std::uint32_t i = 0; i < target.GetHeight(); ++i) {
        const std::uint32_t sy
            = ClampIndex(ScaledSource(source.GetHeight(), i, target.GetHeight(), 1), source.GetHeight());
        const std::uint8_t* from = source.GetRow(sy);
        std::uint8_t* to = target.GetRow(i);
        for (std::uint32_t j = 0; j < target.GetWidth(); ++j) {
            const std::uint32_t sx
                = ClampIndex(ScaledSource(source.GetWidth(), j, target.GetWidth(), 1), source.GetWidth());
            std::copy_n(from + std::size_t(sx) * b, b, to + std::size_t(j) * b);
        }
    }
}

// 8-bit fractions. The last target row steps back by 1/256 so that the row below the sample
// stays inside the picture; neighbours past the edges are clamped, and they have weight 0
// wherever the formula reaches them.
void ResizeBilinear(const Image& source, Image& target)
{
    const std::uint32_t b = source.GetBytesPerPixel();
    const std::uint32_t w = source.GetWidth();
    const std::uint32_t h = source.GetHeight();
    for (std::uint32_t i = 0; i < target.GetHeight(); ++i) {
        std::int64_t yf = ScaledSource(h, i, target.GetHeight(), 256);
        // With 4 source rows the last target row lands at 3 * 256 - 1 = 767, which is row 2 with
        // fraction 255, blended with row 3.
        if (i + 1 == target.GetHeight()) {
            yf -= 1;
        }
        // With one source row or one target row the position was 0, and the step back has made it
        // -1.
        yf = std::max<std::int64_t>(yf, 0);
        const std::int64_t fy = yf % 256;
        const std::uint32_t sy0 = ClampIndex(yf / 256, h);
        const std::uint32_t sy1 = ClampIndex(yf / 256 + 1, h);
        const std::uint8_t* row0 = source.GetRow(sy0);
        const std::uint8_t* row1 = source.GetRow(sy1);
        std::uint8_t* to = target.GetRow(i);
        for (std::uint32_t j = 0; j < target.GetWidth(); ++j) {
            const std::int64_t xf = ScaledSource(w, j, target.GetWidth(), 256);
            const std::int64_t fx = xf % 256;
            const std::size_t sx0 = std::size_t(ClampIndex(xf / 256, w)) * b;
            // Columns are not stepped back. The last of several lands exactly on w - 1 with fx 0,
            // so its right neighbour is past the edge and the clamp keeps the read inside the row.
            const std::size_t sx1 = std::size_t(ClampIndex(xf / 256 + 1, w)) * b;
            for (std::uint32_t c = 0; c < b; ++c) {
                const std::int64_t p00 = row0[sx0 + c];
                const std::int64_t p01 = row0[sx1 + c];
                const std::int64_t p10 = row1[sx0 + c];
                const std::int64_t p11 = row1[sx1 + c];
                // The four weights add up to 256 * 256, so the shift by 16 returns a value of at
                // most 255 and no clamp is needed. The fraction is dropped: halfway between 10 and
                // 21, with fy 0, the result is 15.
                const std::int64_t value
                    = ((p01 * (256 - fy) + p11 * fy) * fx + (p00 * (256 - fy) + p10 * fy) * (256 - fx)) >> 16;
                to[std::size_t(j) * b + c] = static_cast<std::uint8_t>(value);
            }
        }
    }
}

// The cubic through four samples at t / 128 between a1 and a2. Wider than 32 bits: the
// intermediate products of extreme neighbourhoods pass 2^31.
std::int64_t Cubic(std::int64_t a0, std::int64_t a1, std::int64_t a2, std::int64_t a3, std::int64_t t)
{
    // Every term is scaled by 128 cubed, which is 2^21. At t = 0 the result is a1 and at t = 128
    // it is a2, but in between it can leave the range of the samples: 0, 100, 100, 0 at t = 64
    // gives 125.
    return ((((a3 - a2 - a0 + a1) * (t - 128) + (a0 - a1) * 128) * t + (a2 - a0) * 16384) * t
               + a1 * (std::int64_t(1) << 21))
        >> 21;
}

// 7-bit fractions over the 4 x 4 neighbourhood; samples beyond the edges repeat the edge.
void ResizeBicubic(const Image& source, Image& target)
{
    const std::uint32_t b = source.GetBytesPerPixel();
    const std::uint32_t w = source.GetWidth();
    const std::uint32_t h = source.GetHeight();
    for (std::uint32_t i = 0; i < target.GetHeight(); ++i) {
        const std::int64_t yf = ScaledSource(h, i, target.GetHeight(), 128);
        const std::int64_t fy = yf % 128;
        const std::int64_t sy = yf / 128;
        const std::uint8_t* rows[4];
        for (int k = 0; k < 4; ++k) {
            // Rows sy - 1 to sy + 2, so the sample lies between rows[1] and rows[2], the a1 and a2
            // of the vertical cubic. At sy = 0 the clamp gives rows 0, 0, 1, 2.
            rows[k] = source.GetRow(ClampIndex(sy - 1 + k, h));
        }
        std::uint8_t* to = target.GetRow(i);
        for (std::uint32_t j = 0; j < target.GetWidth(); ++j) {
            const std::int64_t xf = ScaledSource(w, j, target.GetWidth(), 128);
            const std::int64_t fx = xf % 128;
            const std::int64_t sx = xf / 128;
            std::size_t columns[4];
            for (int k = 0; k < 4; ++k) {
                columns[k] = std::size_t(ClampIndex(sx - 1 + k, w)) * b;
            }
            for (std::uint32_t c = 0; c < b; ++c) {
                // One horizontal cubic per row, then a vertical one through the four results. The
                // row results stay wide and unclamped, since they may be negative or above 255 and
                // only the final value has to fit a byte.
                std::int64_t r[4];
                for (int k = 0; k < 4; ++k) {
                    r[k] = Cubic(rows[k][columns[0] + c], rows[k][columns[1] + c], rows[k][columns[2] + c],
                        rows[k][columns[3] + c], fx);
                }
                const std::int64_t value = Cubic(r[0], r[1], r[2], r[3], fy);
                // Sharp edges overshoot: 0, 255, 255, 0 gives 318 halfway, which without the clamp
                // would wrap to 62.
                to[std::size_t(j) * b + c] = static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255));
            }
        }
    }
}

// Each target pixel is the rounded mean of the 2 x 2 block at twice its coordinates. The walk
// is driven by the target, and block corners past the source repeat its last row or column,
// so any target size stays inside both pictures.
void ResizeBox(const Image& source, Image& target)
{
    const std::uint32_t b = source.GetBytesPerPixel();
    const std::uint32_t w = source.GetWidth();
    const std::uint32_t h = source.GetHeight();
    for (std::uint32_t i = 0; i < target.GetHeight(); ++i) {
        // The step is 2 whatever the sizes are: going from 5 rows to 2 reads rows 0 to 3 and
        // leaves row 4 out, and a source of one row is averaged with itself.
        const std::uint8_t* row0 = source.GetRow(ClampIndex(std::int64_t(i) * 2, h));
        const std::uint8_t* row1 = source.GetRow(ClampIndex(std::int64_t(i) * 2 + 1, h));
        std::uint8_t* to = target.GetRow(i);
        for (std::uint32_t j = 0; j < target.GetWidth(); ++j) {
            const std::size_t x0 = std::size_t(ClampIndex(std::int64_t(j) * 2, w)) * b;
            const std::size_t x1 = std::size_t(ClampIndex(std::int64_t(j) * 2 + 1, w)) * b;
            for (std::uint32_t c = 0; c < b; ++c) {
                const unsigned sum = row0[x0 + c] + row0[x1 + c] + row1[x0 + c] + row1[x1 + c];
                // Adding 2 before the shift rounds to nearest: 1, 2, 2 and 2 add up to 7 and give
                // 2, where truncation would give 1.
                to[std::size_t(j) * b + c] = static_cast<std::uint8_t>((sum + 2) >> 2);
            }
        }
    }
}

} // namespace

std::uint8_t GreyLevel(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // Pure red gives 0.222 * 255 = 56.61, truncated to 56. White comes out a trace above 255, and
    // the min below holds it there.
    const double grey = double(kRedWeight) * r + double(kGreenWeight) * g + double(kBlueWeight) * b;
    return static_cast<std::uint8_t>(std::min(grey, 255.0));
}

Image::Image(cStream& stream)
{
    // The codec interface promises nothing about the image after a refusal, so whatever a codec
    // may have left in it is cleared.
    if (!ImageCodecRegistry::Instance()->Load(*this, stream)) {
        Clear();
    }
}

void Image::Create(std::uint32_t width, std::uint32_t height, std::uint32_t bits)
{
    m_width = width;
    m_height = height;
    m_bits = bits;
    // The sides and depth are kept even when no bytes result: a 0 x 10 picture still reports
    // height 10, so test IsEmpty, not the sides.
    const std::size_t bytes = std::size_t(width) * height * bits / 8;
    if (bytes == 0) {
        m_pixels.clear();
    } else {
        m_pixels.assign(bytes, 0);
    }
}

void Image::Adopt(std::uint32_t width, std::uint32_t height, std::uint32_t bits, std::vector<std::uint8_t>&& pixels)
{
    // The check comes before the move, so a vector refused here keeps its contents for the caller.
    if (pixels.empty() || pixels.size() != std::size_t(width) * height * bits / 8) {
        Clear();
        return;
    }
    m_width = width;
    m_height = height;
    m_bits = bits;
    m_pixels = std::move(pixels);
}

void Image::Clear()
{
    m_width = 0;
    m_height = 0;
    m_bits = 0;
    m_pixels.clear();
}

void Image::ConvertDepth(std::uint32_t bits, Image* output)
{
    if (IsEmpty()) {
        return;
    }
    if (bits == m_bits) {
        // Nothing to convert, but an output still has to receive its copy.
        if (output != nullptr && output != this) {
            *output = *this;
        }
        return;
    }
    Image result;
    result.Create(m_width, m_height, bits);
    const std::size_t count = std::size_t(m_width) * m_height;
    const std::uint8_t* from = m_pixels.data();
    std::uint8_t* to = result.m_pixels.data();
    // With any other depth on either side the result has the new size and depth, but its bytes
    // stay zero.
    const bool known = (m_bits == 8 || m_bits == 24 || m_bits == 32) && (bits == 8 || bits == 24 || bits == 32);
    if (known) {
        const std::uint32_t sb = m_bits / 8;
        const std::uint32_t tb = bits / 8;
        for (std::size_t k = 0; k < count; ++k, from += sb, to += tb) {
            if (tb == 1) {
                // Reducing 32 bits to 8 keeps the alpha channel, not the grey level. Converting to
                // 24 bits first and then to 8 gives the grey level.
                to[0] = sb == 4 ? from[3] : GreyLevel(from[0], from[1], from[2]);
                continue;
            }
            // A grey picture widens to equal channels; the others keep theirs.
            if (sb == 1) {
                to[0] = to[1] = to[2] = from[0];
            } else {
                std::copy_n(from, 3, to);
            }
            // Pictures of 8 and 24 bits become opaque. A 32-bit source never gets here with a
            // 32-bit target, because equal depths returned above.
            if (tb == 4) {
                to[3] = sb == 4 ? from[3] : 255;
            }
        }
    }
    if (output != nullptr) {
        *output = std::move(result);
    } else {
        *this = std::move(result);
    }
}

void Image::FlipVertical(Image* output)
{
    if (IsEmpty()) {
        return;
    }
    Image result;
    result.Create(m_width, m_height, m_bits);
    const std::size_t rowBytes = std::size_t(m_width) * GetBytesPerPixel();
    for (std::uint32_t i = 0; i < m_height; ++i) {
        // Of 3 rows, row 0 goes to 2, row 1 stays and row 2 goes to 0.
        std::copy_n(GetRow(i), rowBytes, result.GetRow(m_height - 1 - i));
    }
    if (output != nullptr) {
        *output = std::move(result);
    } else {
        *this = std::move(result);
    }
}

void Image::Fill(const Color& color, Image* output)
{
    if (IsEmpty()) {
        return;
    }
    Image result;
    // Only the size and depth carry over; the old pixels are not read.
    result.Create(m_width, m_height, m_bits);
    std::uint8_t pixel[4] {};
    std::uint32_t b = 0;
    if (m_bits == 8) {
        const double grey
            = double(kGreenWeight) * color.g + double(kRedWeight) * color.r + double(kBlueWeight) * color.b;
        // The weighted sum is still on the 0 to 1 scale of the colour, so it goes through the same
        // conversion as the separate channels.
        pixel[0] = ChannelByte(static_cast<float>(grey));
        b = 1;
    } else if (m_bits == 24 || m_bits == 32) {
        pixel[0] = ChannelByte(color.r);
        pixel[1] = ChannelByte(color.g);
        pixel[2] = ChannelByte(color.b);
        pixel[3] = ChannelByte(color.a);
        b = m_bits / 8;
    }
    // At an unsupported depth b is still 0. The loop below would then never advance, so it is
    // skipped and the pixels stay zero.
    if (b != 0) {
        for (std::size_t k = 0; k < result.m_pixels.size(); k += b) {
            std::copy_n(pixel, b, result.m_pixels.data() + k);
        }
    }
    if (output != nullptr) {
        *output = std::move(result);
    } else {
        *this = std::move(result);
    }
}

void Image::MergeAlpha(const Image& alpha, Image* output)
{
    if (IsEmpty() || alpha.IsEmpty()) {
        return;
    }
    Image resized;
    const Image* source = &alpha;
    // The loop below uses one index for both pictures, so their sizes must agree. The resized copy
    // keeps the depth of the alpha picture, and the caller's picture is not changed.
    if (alpha.m_width != m_width || alpha.m_height != m_height) {
        alpha.Resize(m_width, m_height, ImageFilter::Bilinear, resized);
        source = &resized;
    }
    Image result;
    // Gives 32 bits whatever the depth here, and a plain copy if it is 32 already. The alpha it
    // sets is only provisional.
    ConvertDepth(32, &result);
    const std::uint32_t ab = source->GetBytesPerPixel();
    // 8 bits: the value itself; 24 bits: the blue byte; otherwise the fourth byte.
    const std::uint32_t channel = ab == 1 ? 0 : ab == 3 ? 2 : 3;
    // A 16-bit alpha picture, for example, has no byte at offset 3. The alpha from ConvertDepth
    // then stands.
    if (channel < ab) {
        const std::size_t count = std::size_t(m_width) * m_height;
        for (std::size_t k = 0; k < count; ++k) {
            result.m_pixels[k * 4 + 3] = source->m_pixels[k * ab + channel];
        }
    }
    if (output != nullptr) {
        *output = std::move(result);
    } else {
        *this = std::move(result);
    }
}

void Image::Resize(std::uint32_t width, std::uint32_t height, ImageFilter filter, Image& output) const
{
    if (IsEmpty()) {
        return;
    }
    if (width == m_width && height == m_height) {
        if (&output != this) {
            output = *this;
        }
        return;
    }
    Image result;
    result.Create(width, height, m_bits);
    // A zero width or height leaves nothing to sample, and the output becomes that picture without
    // pixels.
    if (!result.IsEmpty()) {
        switch (filter) {
        case ImageFilter::Nearest:
            ResizeNearest(*this, result);
            break;
        case ImageFilter::Bilinear:
            ResizeBilinear(*this, result);
            break;
        case ImageFilter::Bicubic:
            ResizeBicubic(*this, result);
            break;
        case ImageFilter::Box:
            ResizeBox(*this, result);
            break;
        }
    }
    output = std::move(result);
}

void Image::ResizeInPlace(std::uint32_t width, std::uint32_t height, ImageFilter filter)
{
    Image result;
    Resize(width, height, filter, result);
    // Resize returns early for an empty picture. Moving the untouched result in would wipe the
    // width, height and depth that Create may have left here.
    if (!IsEmpty()) {
        *this = std::move(result);
    }
}
