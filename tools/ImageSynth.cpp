#include "tools/ImageSynth.h"

#include "engine/core/cMemoryStream.h"
#include "engine/render/TgaCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace imagegen {

namespace {

void PutU16(std::string& out, std::size_t at, std::uint32_t value)
{
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// Pixel k of the picture in file order (B, G, R, A for colour).
void FilePixel(const Image& image, std::size_t k, std::uint8_t* out)
{
    const std::uint32_t b = image.GetBytesPerPixel();
    const std::uint8_t* p = image.GetPixels().data() + k * b;
    if (b == 1) {
        out[0] = p[0];
        return;
    }
    out[0] = p[2];
    out[1] = p[1];
    out[2] = p[0];
    if (b == 4) {
        out[3] = p[3];
    }
}

} // namespace

std::string EncodeJpeg(const Image& image, int quality)
{
    if (image.IsEmpty() || (image.GetBits() != 8 && image.GetBits() != 24)) {
        return {};
    }
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = image.GetWidth();
    info.image_height = image.GetHeight();
    info.input_components = image.GetBits() == 8 ? 1 : 3;
    info.in_color_space = image.GetBits() == 8 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Full-resolution chroma, so that small cells of colour keep their colour.
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    // The file runs from the top; the picture's row 0 is its bottom.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.GetRow(image.GetHeight() - 1 - info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

std::string EncodeTgaRunLength(const Image& image)
{
    const std::uint32_t b = image.GetBytesPerPixel();
    if (image.IsEmpty() || (b != 1 && b != 3 && b != 4)) {
        return {};
    }
    std::string out(18, '\0');
    out[2] = static_cast<char>(b == 1 ? 11 : 10);
    PutU16(out, 12, image.GetWidth());
    PutU16(out, 14, image.GetHeight());
    out[16] = static_cast<char>(image.GetBits());
    out[17] = static_cast<char>(b == 4 ? 8 : 0); // alpha bits; bottom-left origin

    // Bottom-left origin: the picture's rows in their own order. Packets never cross a row.
    std::vector<std::uint8_t> row(std::size_t(image.GetWidth()) * b);
    for (std::uint32_t y = 0; y < image.GetHeight(); ++y) {
        for (std::uint32_t x = 0; x < image.GetWidth(); ++x) {
            FilePixel(image, std::size_t(y) * image.GetWidth() + x, row.data() + std::size_t(x) * b);
        }
        auto same = [&](std::uint32_t a, std::uint32_t c) {
            return std::equal(row.begin() + a * b, row.begin() + (a + 1) * b, row.begin() + c * b);
        };
        std::uint32_t x = 0;
        while (x < image.GetWidth()) {
            std::uint32_t run = 1;
            while (x + run < image.GetWidth() && run < 128 && same(x, x + run)) {
                ++run;
            }
            if (run > 1) {
                out.push_back(static_cast<char>(0x80 | (run - 1)));
                out.append(reinterpret_cast<const char*>(row.data() + std::size_t(x) * b), b);
                x += run;
                continue;
            }
            std::uint32_t raw = 1;
            while (x + raw < image.GetWidth() && raw < 128 && !(x + raw + 1 < image.GetWidth() && same(x + raw, x + raw + 1))) {
                ++raw;
            }
            out.push_back(static_cast<char>(raw - 1));
            out.append(reinterpret_cast<const char*>(row.data() + std::size_t(x) * b), std::size_t(raw) * b);
            x += raw;
        }
    }
    return out;
}

std::string EncodeTga(const Image& image)
{
    cMemoryStream stream;
    TgaCodec codec;
    if (!codec.Save(image, stream)) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

Color GridCellColor(std::uint32_t index)
{
    static const Color kColors[] = {
        { 1.0f, 0.0f, 0.0f, 1.0f }, { 0.0f, 1.0f, 0.0f, 1.0f }, { 0.0f, 0.0f, 1.0f, 1.0f }, { 1.0f, 1.0f, 0.0f, 1.0f },
        { 0.0f, 1.0f, 1.0f, 1.0f }, { 1.0f, 0.0f, 1.0f, 1.0f }, { 1.0f, 1.0f, 1.0f, 1.0f }, { 0.5f, 0.25f, 0.0f, 1.0f },
    };
    return kColors[index % (sizeof(kColors) / sizeof(kColors[0]))];
}

std::uint8_t ColorByte(float channel)
{
    return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f);
}

Image GridPicture(std::uint32_t columns, std::uint32_t rows, std::uint32_t cell)
{
    Image image;
    image.Create(columns * cell, rows * cell, 24);
    for (std::uint32_t y = 0; y < image.GetHeight(); ++y) {
        // Row 0 of the picture is its bottom; cell rows count from the top.
        const std::uint32_t cellRow = (image.GetHeight() - 1 - y) / cell;
        std::uint8_t* pixel = image.GetRow(y);
        for (std::uint32_t x = 0; x < image.GetWidth(); ++x, pixel += 3) {
            const Color c = GridCellColor(cellRow * columns + x / cell);
            pixel[0] = ColorByte(c.r);
            pixel[1] = ColorByte(c.g);
            pixel[2] = ColorByte(c.b);
        }
    }
    return image;
}

Image SolidPicture(std::uint32_t width, std::uint32_t height, std::uint32_t bits, const Color& color)
{
    Image image;
    image.Create(width, height, bits);
    image.Fill(color);
    return image;
}

Image SpotPicture(std::uint32_t size)
{
    Image image;
    image.Create(size, size, 8);
    const double centre = (size - 1) / 2.0;
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            const double d = std::hypot(x - centre, y - centre) / (size / 2.0);
            const double v = std::clamp(1.0 - d * d, 0.0, 1.0);
            image.GetRow(y)[x] = static_cast<std::uint8_t>(v * 255.0 + 0.5);
        }
    }
    return image;
}

Image PatternPicture(std::uint32_t width, std::uint32_t height, std::uint32_t bits)
{
    Image image;
    image.Create(width, height, bits);
    const std::uint32_t b = image.GetBytesPerPixel();
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* pixel = image.GetRow(y);
        for (std::uint32_t x = 0; x < width; ++x, pixel += b) {
            const std::uint32_t band = ((x + y) / 8) % 3;
            const bool light = ((x / 4) + (y / 4)) % 2 == 0;
            const std::uint8_t high = light ? 230 : 160;
            const std::uint8_t low = light ? 60 : 20;
            pixel[0] = band == 0 ? high : low;
            pixel[1] = band == 1 ? high : low;
            pixel[2] = band == 2 ? high : low;
            if (b == 4) {
                pixel[3] = static_cast<std::uint8_t>(width > 1 ? x * 255 / (width - 1) : 255);
            }
        }
    }
    return image;
}

} // namespace imagegen
