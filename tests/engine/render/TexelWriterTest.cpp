#include "engine/render/TexelWriter.h"

#include "engine/core/cMemoryStream.h"
#include "engine/render/Image.h"
#include "tests/support/StreamBytes.h"
#include "tools/ImageSynth.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace platform;

namespace {

DDPIXELFORMAT Format(std::uint32_t bits, std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    DDPIXELFORMAT pf;
    pf.dwFlags = DDPF_RGB | (a ? DDPF_ALPHAPIXELS : 0);
    pf.dwRGBBitCount = bits;
    pf.dwRBitMask = r;
    pf.dwGBitMask = g;
    pf.dwBBitMask = b;
    pf.dwRGBAlphaBitMask = a;
    return pf;
}

Image Decoded(const std::string& bytes)
{
    cMemoryStream stream = StreamOf(bytes);
    return Image(stream);
}

// The same file with its rows running from the bottom.
std::string BottomUp(std::string tga)
{
    tga[17] = static_cast<char>(tga[17] & ~0x20);
    return tga;
}

// Texels of the picture in the format, through one writer, in rows a few bytes wider than
// the picture so that a writer ignoring the pitch shows; the slack keeps its fill.
template <typename Writer>
std::vector<std::uint8_t> Texels(Writer write, const Image& picture, const DDPIXELFORMAT& format)
{
    const std::int32_t pitch = static_cast<std::int32_t>(picture.GetWidth() * format.dwRGBBitCount / 8 + 12);
    std::vector<std::uint8_t> surface(std::size_t(pitch) * picture.GetHeight(), 0xA5);
    write(picture, format, surface.data(), pitch);
    return surface;
}

// Every picture a texture is made from (each depth the decoders give, both row orders, the
// grey pictures after their turn to colour) in every format the plain loops take, texel for
// texel against the per-channel placement that takes any format.
TEST(TexelWriterTest, PlainLoopsGiveTheTexelsOfThePerChannelPlacement)
{
    Image greySource;
    imagegen::PatternPicture(19, 7, 24).ConvertDepth(8, &greySource);
    Image grey = Decoded(imagegen::EncodeJpeg(greySource, 90));
    ASSERT_EQ(grey.GetBits(), 8u);
    Image greyAsColour;
    grey.ConvertDepth(24, &greyAsColour);
    const std::string tga24 = imagegen::EncodeTga(imagegen::PatternPicture(37, 5, 24));
    const std::string tga32 = imagegen::EncodeTga(imagegen::PatternPicture(37, 5, 32));
    const struct {
        const char* name;
        Image picture;
    } sources[] = {
        { "24-bit TGA, top-left origin", Decoded(tga24) },
        { "24-bit TGA, bottom-left origin", Decoded(BottomUp(tga24)) },
        { "32-bit TGA, top-left origin", Decoded(tga32) },
        { "32-bit TGA, bottom-left origin", Decoded(BottomUp(tga32)) },
        { "colour JPEG", Decoded(imagegen::EncodeJpeg(imagegen::PatternPicture(33, 9, 24), 90)) },
        { "grey JPEG made colour", greyAsColour },
    };
    const struct {
        const char* name;
        DDPIXELFORMAT format;
    } formats[] = {
        { "A8R8G8B8", Format(32, 0xFF000000, 0xFF0000, 0x00FF00, 0x0000FF) },
        { "X8R8G8B8", Format(32, 0, 0xFF0000, 0x00FF00, 0x0000FF) },
        // The staging twins of those two, red in the low byte.
        { "A8B8G8R8", Format(32, 0xFF000000, 0x0000FF, 0x00FF00, 0xFF0000) },
        { "X8B8G8R8", Format(32, 0, 0x0000FF, 0x00FF00, 0xFF0000) },
    };
    for (const auto& source : sources) {
        ASSERT_FALSE(source.picture.IsEmpty()) << source.name;
        for (const auto& format : formats) {
            EXPECT_EQ(Texels(WriteTexels, source.picture, format.format),
                Texels(WriteTexelsByChannel, source.picture, format.format))
                << source.name << " as " << format.name;
        }
    }
}

// The formats without plain loops still go through the placement.
TEST(TexelWriterTest, OtherFormatsArePlacedChannelByChannel)
{
    const Image picture = Decoded(imagegen::EncodeTga(imagegen::PatternPicture(5, 3, 32)));
    for (const DDPIXELFORMAT& format : { Format(16, 0, 0xF800, 0x07E0, 0x001F),
             Format(16, 0x8000, 0x7C00, 0x03E0, 0x001F), Format(32, 0x0000FF, 0xFF000000, 0xFF0000, 0x00FF00) }) {
        EXPECT_EQ(Texels(WriteTexels, picture, format), Texels(WriteTexelsByChannel, picture, format))
            << format.dwRBitMask;
    }
    // One texel worked by hand: 5:6:5 keeps the high bits of each channel.
    Image one;
    one.Create(1, 1, 24);
    one.GetRow(0)[0] = 0xFF;
    one.GetRow(0)[1] = 0x84;
    one.GetRow(0)[2] = 0x0F;
    const std::vector<std::uint8_t> texel = Texels(WriteTexels, one, Format(16, 0, 0xF800, 0x07E0, 0x001F));
    EXPECT_EQ(texel[0] | texel[1] << 8, (0x1F << 11) | (0x21 << 5) | 0x01);
}

} // namespace
