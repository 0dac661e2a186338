#pragma once

#include "engine/core/Color.h"

#include <cstdint>
#include <vector>

class cStream;

// Resampling filters of Image::Resize. A value outside these leaves the output's pixels zero.
enum class ImageFilter : std::uint32_t {
    Nearest = 0,
    Bilinear = 1,
    Bicubic = 2,
    // Halving by 2 x 2 averages; the mip chain's filter.
    Box = 3,
};

// A plain picture in memory: 8 bits (one grey or alpha channel), 24 bits (R, G, B) or 32 bits
// (R, G, B, A) per pixel, rows packed, row 0 the bottom of the picture. An empty image has no
// pixels and every operation leaves it (and any output) as it was.
//
// The operations that take an output image write their result there and leave this one
// unchanged; without one, this image is replaced by the result. The output may be this image.
class Image
{
public:
    Image() = default;
    // Decoded by the first codec that accepts the stream; empty when none does.
    explicit Image(cStream& stream);
    Image(const Image&) = default;
    Image& operator=(const Image&) = default;
    Image(Image&&) noexcept = default;
    Image& operator=(Image&&) noexcept = default;
    virtual ~Image() = default;

    // New bytes are zero; a zero-sized picture has no pixels.
    void Create(std::uint32_t width, std::uint32_t height, std::uint32_t bits);
    // Takes pixels already laid out for the size and depth, so a decoder that fills every byte
    // spares the clear of Create; pixels of any other count leave the image empty.
    void Adopt(std::uint32_t width, std::uint32_t height, std::uint32_t bits, std::vector<std::uint8_t>&& pixels);

    void ConvertDepth(std::uint32_t bits, Image* output = nullptr);
    void FlipVertical(Image* output = nullptr);
    // Each channel is the colour's value times 255, truncated.
    void Fill(const Color& color, Image* output = nullptr);
    // A 32-bit copy of this picture whose alpha comes from `alpha`, resized to this size first
    // when it differs.
    void MergeAlpha(const Image& alpha, Image* output = nullptr);
    // The output is made at the new size with this depth; the same size gives a copy.
    void Resize(std::uint32_t width, std::uint32_t height, ImageFilter filter, Image& output) const;
    void ResizeInPlace(std::uint32_t width, std::uint32_t height, ImageFilter filter);

    std::uint32_t GetWidth() const { return m_width; }
    std::uint32_t GetHeight() const { return m_height; }
    std::uint32_t GetBits() const { return m_bits; }
    std::uint32_t GetBytesPerPixel() const { return m_bits / 8; }
    bool IsEmpty() const { return m_pixels.empty(); }
    std::vector<std::uint8_t>& GetPixels() { return m_pixels; }
    const std::vector<std::uint8_t>& GetPixels() const { return m_pixels; }
    std::uint8_t* GetRow(std::uint32_t row)
    {
        return m_pixels.data() + std::size_t(row) * m_width * GetBytesPerPixel();
    }
    const std::uint8_t* GetRow(std::uint32_t row) const
    {
        return m_pixels.data() + std::size_t(row) * m_width * GetBytesPerPixel();
    }

    // Back to the empty picture of width, height and depth 0.
    void Clear();

private:
    std::uint32_t m_width { 0 };
    std::uint32_t m_height { 0 };
    std::uint32_t m_bits { 0 };
    std::vector<std::uint8_t> m_pixels;
};

// The grey level of an R, G, B triple; white stays 255.
std::uint8_t GreyLevel(std::uint8_t r, std::uint8_t g, std::uint8_t b);
