#include "engine/render/TgaCodec.h"

#include "engine/core/cLog.h"
#include "engine/core/cMemoryStream.h"
#include "engine/core/cStream.h"
#include "engine/render/Image.h"
#include "engine/render/TexelWriter.h"
#include "platform/DebuggerOutput.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kHeaderSize = 18;
constexpr std::uint8_t kTopLeftOrigin = 0x20;
constexpr std::uint8_t kRunLengthBit = 0x08;

struct TgaHeader {
    std::uint8_t idLength { 0 };
    std::uint8_t colorMapType { 0 };
    std::uint8_t imageType { 0 };
    std::uint16_t colorMapLength { 0 };
    std::uint8_t colorMapEntryBits { 0 };
    std::uint16_t width { 0 };
    std::uint16_t height { 0 };
    std::uint8_t depth { 0 };
    std::uint8_t descriptor { 0 };
};

std::uint16_t ReadU16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

void PutU16(std::uint8_t* bytes, std::uint32_t value)
{
    bytes[0] = static_cast<std::uint8_t>(value);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

TgaHeader ParseHeader(const std::uint8_t* bytes)
{
    TgaHeader header;
    header.idLength = bytes[0];
    header.colorMapType = bytes[1];
    header.imageType = bytes[2];
    header.colorMapLength = ReadU16(bytes + 5);
    header.colorMapEntryBits = bytes[7];
    header.width = ReadU16(bytes + 12);
    header.height = ReadU16(bytes + 14);
    header.depth = bytes[16];
    header.descriptor = bytes[17];
    return header;
}

// Null when the header describes a picture this reader takes, else why not.
const char* CheckHeader(const TgaHeader& header)
{
    if (header.colorMapType > 1) {
        return "unknown colour-map type";
    }
    switch (header.imageType & ~kRunLengthBit) {
    case 1: // colour-mapped: the indices are the picture
        if (header.colorMapType != 1 || header.depth != 8) {
            return "colour-mapped picture without a map or with other than 8-bit indices";
        }
        break;
    case 2: // true colour
        if (header.depth != 16 && header.depth != 24 && header.depth != 32) {
            return "unsupported true-colour depth";
        }
        break;
    case 3: // grey
        if (header.depth != 8) {
            return "unsupported grey depth";
        }
        break;
    default:
        return "unknown image type";
    }
    if (header.width == 0 || header.height == 0) {
        return "zero picture size";
    }
    return nullptr;
}

void ConvertPixel(const std::uint8_t* from, std::uint32_t depth, std::uint8_t* to)
{
    switch (depth) {
    case 8:
        to[0] = from[0];
        break;
    case 16: {
        const std::uint32_t v = ReadU16(from);
        to[0] = static_cast<std::uint8_t>(((v >> 10) & 31) << 3);
        to[1] = static_cast<std::uint8_t>(((v >> 5) & 31) << 3);
        to[2] = static_cast<std::uint8_t>((v & 31) << 3);
        to[3] = (v & 0x8000) != 0 ? 255 : 0;
        break;
    }
    case 24:
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
        break;
    case 32:
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
        to[3] = from[3];
        break;
    }
}

// B, G, R(, A) to R, G, B(, A) where the pixels lie; grey pixels stay as they are.
void SwapRedAndBlueInPlace(std::uint8_t* pixels, std::uint32_t count, std::uint32_t b)
{
    if (b == 4) {
        CopySwappingRedAndBlue(pixels, pixels, count);
    } else if (b == 3) {
        for (std::uint32_t x = 0; x < count; ++x, pixels += b) {
            std::swap(pixels[0], pixels[2]);
        }
    }
}

// Pixels of the file's depth turned into the image's, many at a time.
void ConvertPixels(const std::uint8_t* from, std::uint32_t count, std::uint32_t depth, std::uint8_t* to)
{
    if (depth == 32) {
        CopySwappingRedAndBlue(from, to, count);
        return;
    }
    if (depth == 8) {
        std::memcpy(to, from, count);
        return;
    }
    if (depth == 24) {
        for (std::uint32_t x = 0; x < count; ++x, from += 3, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
        return;
    }
    const std::uint32_t b = depth / 8;
    const std::uint32_t tb = depth == 16 ? 4 : b;
    for (std::uint32_t x = 0; x < count; ++x) {
        ConvertPixel(from + std::size_t(x) * b, depth, to + std::size_t(x) * tb);
    }
}

// One pixel, already turned, `count` times over.
void RepeatPixel(const std::uint8_t* pixel, std::uint32_t count, std::uint32_t tb, std::uint8_t* to)
{
    if (tb == 4) {
        std::uint32_t word = 0;
        std::memcpy(&word, pixel, 4);
        // Eight pixels a step: the runs of a picture with alpha are mostly long.
        using Words = std::uint32_t __attribute__((vector_size(32)));
        const Words words = { word, word, word, word, word, word, word, word };
        std::uint32_t x = 0;
        for (; x + 8 <= count; x += 8) {
            std::memcpy(to + std::size_t(x) * 4, &words, 32);
        }
        for (; x < count; ++x) {
            std::memcpy(to + std::size_t(x) * 4, &word, 4);
        }
    } else if (tb == 3) {
        for (std::uint32_t x = 0; x < count; ++x, to += 3) {
            std::memcpy(to, pixel, 3);
        }
    } else {
        std::memset(to, pixel[0], count);
    }
}

// Decodes run-length packets straight into the image's rows (row 0 at the bottom, whichever
// way the file runs), each packet turned as it is placed; a packet may go on into the next
// row, and one that runs past the picture is cut at its end. False when the data ends first.
bool DecodeRunLength(const std::uint8_t* data, std::size_t size, std::uint32_t depth, bool topLeft, Image& image)
{
    const std::uint32_t b = depth / 8;
    const std::uint32_t tb = image.GetBytesPerPixel();
    const std::uint32_t width = image.GetWidth();
    const std::uint32_t height = image.GetHeight();
    std::size_t in = 0;
    std::uint32_t x = 0;
    std::uint32_t k = 0; // the row of the file being filled
    std::uint8_t* row = image.GetRow(topLeft ? height - 1 : 0);
    while (k < height) {
        if (in >= size) {
            return false;
        }
        const std::uint8_t packet = data[in++];
        const std::uint32_t count = std::uint32_t(packet & 0x7F) + 1;
        const bool run = (packet & 0x80) != 0;
        if (size - in < (run ? b : std::size_t(count) * b)) {
            return false;
        }
        std::uint8_t turned[4] {};
        bool blank = false;
        if (run) {
            ConvertPixel(data + in, depth, turned);
            // The image starts cleared, so runs of zero bytes (the empty space of most
            // pictures with alpha) are there already.
            blank = (turned[0] | turned[1] | turned[2] | turned[3]) == 0;
        }
        const std::uint8_t* from = data + in;
        for (std::uint32_t left = count; left > 0;) {
            const std::uint32_t here = std::min(left, width - x);
            std::uint8_t* to = row + std::size_t(x) * tb;
            if (run) {
                if (!blank) {
                    RepeatPixel(turned, here, tb, to);
                }
            } else {
                ConvertPixels(from, here, depth, to);
                from += std::size_t(here) * b;
            }
            left -= here;
            x += here;
            if (x == width) {
                x = 0;
                if (++k == height) {
                    break;
                }
                row = image.GetRow(topLeft ? height - 1 - k : k);
            }
        }
        in += run ? b : std::size_t(count) * b;
    }
    return true;
}

bool Refuse(const char* reason)
{
    LOG_WARNING("TGA reader: %s, the picture is not loaded", reason);
    return false;
}

} // namespace

bool TgaCodec::Load(Image& image, cStream& stream)
{
    std::uint8_t bytes[kHeaderSize];
    if (stream.Read(bytes, kHeaderSize) != kHeaderSize) {
        return Refuse("the file is shorter than a header");
    }
    const TgaHeader header = ParseHeader(bytes);
    if (const char* fault = CheckHeader(header)) {
        return Refuse(fault);
    }

    // The identification field and the colour map come before the pixels; the map itself is
    // not needed, as colour-mapped pictures are read as their indices.
    const std::uint64_t skip = header.idLength + std::uint64_t(header.colorMapLength) * header.colorMapEntryBits / 8;
    if (skip > stream.GetBytesLeft()) {
        return Refuse("the colour map runs past the end of the file");
    }
    stream.Seek(static_cast<std::int32_t>(skip), SEEK_FROM_CURRENT);

    const std::uint32_t b = header.depth / 8;
    const std::uint64_t pixels = std::uint64_t(header.width) * header.height;
    const std::uint64_t pictureBytes = pixels * b;
    const bool runLength = (header.imageType & kRunLengthBit) != 0;
    // Plain data is exactly the picture; encoded data is at most one packet byte per pixel
    // more, and at least one packet per 128 pixels.
    const std::uint64_t left = stream.GetBytesLeft();
    // The size of the pixel data goes to the debugger output, as the log's entries do, so a
    // picture that loads wrongly can be told from one cut short.
    platform::WriteDebuggerOutput((std::to_string(left) + "\n").c_str());
    if (runLength ? (left / (b + 1) + 1) * 128 < pixels : left < pictureBytes) {
        return Refuse("the pixel data is shorter than the header announces");
    }
    const bool topLeft = (header.descriptor & kTopLeftOrigin) != 0;
    const std::uint32_t bits = header.depth == 8 ? 8 : header.depth == 24 ? 24 : 32;
    const std::uint32_t tb = bits / 8;
    if (!runLength && tb == b) {
        if (auto* memory = dynamic_cast<cMemoryStream*>(&stream)) {
            // The file is in memory already: its rows are appended in the image's order and
            // turned where they lie, while still in the cache, and nothing is cleared first.
            const std::uint8_t* data = memory->GetData() + memory->Seek(0, SEEK_FROM_CURRENT);
            const std::size_t rowBytes = std::size_t(header.width) * b;
            std::vector<std::uint8_t> pixels;
            pixels.reserve(static_cast<std::size_t>(pictureBytes));
            for (std::uint32_t y = 0; y < header.height; ++y) {
                const std::uint8_t* from = data + rowBytes * (topLeft ? header.height - 1 - y : y);
                pixels.insert(pixels.end(), from, from + rowBytes);
                SwapRedAndBlueInPlace(pixels.data() + rowBytes * y, header.width, b);
            }
            memory->Seek(static_cast<std::int32_t>(pictureBytes), SEEK_FROM_CURRENT);
            image.Adopt(header.width, header.height, bits, std::move(pixels));
            return true;
        }
        Image result;
        result.Create(header.width, header.height, bits);
        // Plain pixels of the image's own size are read straight into their rows and turned
        // from B, G, R to R, G, B where they lie.
        for (std::uint32_t k = 0; k < header.height; ++k) {
            std::uint8_t* to = result.GetRow(topLeft ? header.height - 1 - k : k);
            if (stream.Read(to, header.width * b) != header.width * b) {
                return Refuse("the pixel data could not be read");
            }
            SwapRedAndBlueInPlace(to, header.width, b);
        }
        image = std::move(result);
        return true;
    }
    Image result;
    result.Create(header.width, header.height, bits);
    if (runLength) {
        // Packets are read where they lie when the file is in memory, else read in first.
        const std::size_t room = static_cast<std::size_t>(std::min(left, pixels * (b + 1)));
        std::vector<std::uint8_t> read;
        const std::uint8_t* data = nullptr;
        auto* memory = dynamic_cast<cMemoryStream*>(&stream);
        if (memory != nullptr) {
            data = memory->GetData() + memory->Seek(0, SEEK_FROM_CURRENT);
        } else {
            read.resize(room);
            if (stream.Read(read.data(), static_cast<std::uint32_t>(room)) != room) {
                return Refuse("the pixel data could not be read");
            }
            data = read.data();
        }
        if (!DecodeRunLength(data, room, header.depth, topLeft, result)) {
            return Refuse("the run-length data ends before the picture");
        }
        image = std::move(result);
        return true;
    }
    std::vector<std::uint8_t> data(static_cast<std::size_t>(pictureBytes));
    if (stream.Read(data.data(), static_cast<std::uint32_t>(data.size())) != data.size()) {
        return Refuse("the pixel data could not be read");
    }
    for (std::uint32_t k = 0; k < header.height; ++k) {
        // Row 0 of the image is the bottom of the picture, whichever way the file runs.
        std::uint8_t* to = result.GetRow(topLeft ? header.height - 1 - k : k);
        ConvertPixels(data.data() + std::size_t(k) * header.width * b, header.width, header.depth, to);
    }
    image = std::move(result);
    return true;
}

bool TgaCodec::Save(const Image& image, cStream& stream)
{
    if (image.IsEmpty()) {
        return false;
    }
    const std::uint32_t bits = image.GetBits();
    if ((bits != 8 && bits != 24 && bits != 32) || image.GetWidth() > 0xFFFF || image.GetHeight() > 0xFFFF) {
        LOG_WARNING(
            "TGA writer: a %ux%u picture of %u bits has no TGA form", image.GetWidth(), image.GetHeight(), bits);
        return false;
    }
    const bool grey = bits == 8;
    std::uint8_t header[kHeaderSize] {};
    header[1] = grey ? 1 : 0;
    header[2] = grey ? 1 : 2;
    PutU16(header + 5, grey ? 256 : 0);
    header[7] = grey ? 24 : 0;
    PutU16(header + 12, image.GetWidth());
    PutU16(header + 14, image.GetHeight());
    header[16] = static_cast<std::uint8_t>(bits);
    header[17] = kTopLeftOrigin;
    stream.Write(header, kHeaderSize);

    if (grey) {
        std::uint8_t map[256 * 3];
        for (int i = 0; i < 256; ++i) {
            std::memset(map + i * 3, i, 3);
        }
        stream.Write(map, sizeof(map));
        for (std::uint32_t row = image.GetHeight(); row-- > 0;) {
            stream.Write(image.GetRow(row), image.GetWidth());
        }
        return true;
    }

    const std::uint32_t p = bits / 8;
    std::vector<std::uint8_t> out;
    out.reserve(std::size_t(image.GetWidth()) * image.GetHeight() * p);
    for (std::uint32_t row = image.GetHeight(); row-- > 0;) {
        const std::uint8_t* pixel = image.GetRow(row);
        for (std::uint32_t x = 0; x < image.GetWidth(); ++x, pixel += p) {
            out.insert(out.end(), { pixel[2], pixel[1], pixel[0] });
            if (p == 4) {
                out.push_back(pixel[3]);
            }
        }
    }
    stream.Write(out.data(), static_cast<std::uint32_t>(out.size()));
    return true;
}
