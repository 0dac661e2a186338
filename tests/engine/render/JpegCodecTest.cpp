#include "engine/render/JpegCodec.h"

#include "engine/core/cMemoryStream.h"
#include "engine/render/Image.h"
#include "engine/render/ImageCodecRegistry.h"
#include "tests/support/StreamBytes.h"
#include "tools/ImageSynth.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

bool LoadJpeg(const std::string& bytes, Image& image)
{
    cMemoryStream stream = StreamOf(bytes);
    JpegCodec codec;
    return codec.Load(image, stream);
}

// The centre of each cell of a decoded grid picture has its cell's colour, give or take the
// compression's error.
void ExpectGridColours(const Image& image, std::uint32_t columns, std::uint32_t rows, std::uint32_t cell)
{
    ASSERT_EQ(image.GetWidth(), columns * cell);
    ASSERT_EQ(image.GetHeight(), rows * cell);
    ASSERT_EQ(image.GetBits(), 24u);
    for (std::uint32_t r = 0; r < rows; ++r) {
        for (std::uint32_t c = 0; c < columns; ++c) {
            const Color want = imagegen::GridCellColor(r * columns + c);
            // Cell rows count from the top; image rows from the bottom.
            const std::uint32_t y = image.GetHeight() - 1 - (r * cell + cell / 2);
            const std::uint8_t* pixel = image.GetRow(y) + (c * cell + cell / 2) * 3;
            EXPECT_NEAR(pixel[0], imagegen::ColorByte(want.r), 6) << "cell " << r << "," << c;
            EXPECT_NEAR(pixel[1], imagegen::ColorByte(want.g), 6) << "cell " << r << "," << c;
            EXPECT_NEAR(pixel[2], imagegen::ColorByte(want.b), 6) << "cell " << r << "," << c;
        }
    }
}

TEST(JpegCodecTest, DecodesColourPicturesToTheirKnownColours)
{
    const std::string jpeg = imagegen::EncodeJpeg(imagegen::GridPicture(4, 2, 16), 95);
    ASSERT_EQ(jpeg.substr(0, 4), std::string("\xFF\xD8\xFF\xE0", 4));
    Image image;
    ASSERT_TRUE(LoadJpeg(jpeg, image));
    ExpectGridColours(image, 4, 2, 16);
}

TEST(JpegCodecTest, DecodesGreyPicturesToEightBits)
{
    Image grey;
    grey.Create(16, 16, 8);
    for (std::uint32_t y = 0; y < 16; ++y) {
        for (std::uint32_t x = 0; x < 16; ++x) {
            grey.GetRow(y)[x] = y < 8 ? 40 : 210; // dark bottom half, light top half
        }
    }
    Image image;
    ASSERT_TRUE(LoadJpeg(imagegen::EncodeJpeg(grey, 95), image));
    ASSERT_EQ(image.GetBits(), 8u);
    EXPECT_NEAR(image.GetRow(2)[5], 40, 4);
    EXPECT_NEAR(image.GetRow(13)[5], 210, 4);
}

// Only the start-of-image marker and a following marker are required: a file that opens with
// an Exif segment, or with none at all, is as much a JPEG as a JFIF one.
TEST(JpegCodecTest, EveryJpegIsTakenWhateverItsFirstSegment)
{
    const std::string jfif = imagegen::EncodeJpeg(imagegen::GridPicture(2, 2, 8), 95);
    const std::string exifSegment = std::string("\xFF\xE1\x00\x10"
                                                "Exif\0\0",
                                        10)
        + std::string(8, 'x');
    const std::string exif = jfif.substr(0, 2) + exifSegment + jfif.substr(2);
    // Without the JFIF segment the quantisation tables follow the start of image at once.
    const std::size_t app0Length = static_cast<std::uint8_t>(jfif[4]) * 256 + static_cast<std::uint8_t>(jfif[5]);
    const std::string bare = jfif.substr(0, 2) + jfif.substr(4 + app0Length);
    ASSERT_NE(bare.substr(0, 4), std::string("\xFF\xD8\xFF\xE0", 4));
    for (const std::string& bytes : { exif, bare }) {
        Image image;
        ASSERT_TRUE(LoadJpeg(bytes, image));
        ExpectGridColours(image, 2, 2, 8);
    }
}

TEST(JpegCodecTest, TruncatedAndCorruptPicturesAreRefused)
{
    const std::string jpeg = imagegen::EncodeJpeg(imagegen::PatternPicture(64, 48, 24), 90);
    std::string badHeight = jpeg;
    // The frame header's height: a picture of no rows.
    const std::size_t sof = badHeight.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    badHeight[sof + 5] = 0;
    badHeight[sof + 6] = 0;
    std::string badTable = jpeg;
    const std::size_t dht = badTable.find("\xFF\xC4");
    ASSERT_NE(dht, std::string::npos);
    badTable[dht + 4] = 0x7F; // an unknown table class and number

    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        { "signature only", jpeg.substr(0, 4) },
        { "cut in the headers", jpeg.substr(0, 100) },
        { "cut in the picture data", jpeg.substr(0, jpeg.size() / 2) },
        { "cut before the last bytes", jpeg.substr(0, jpeg.size() - 40) },
        { "zero height", badHeight },
        { "bad Huffman table", badTable },
    };
    for (const Case& c : cases) {
        Image image;
        image.Create(1, 1, 8);
        EXPECT_FALSE(LoadJpeg(c.bytes, image)) << c.name;
        EXPECT_EQ(image.GetWidth(), 1u) << c.name;
    }
    // Not JPEG at all: refused before libjpeg sees it.
    Image image;
    EXPECT_FALSE(LoadJpeg(std::string("\xFF\xD8\x00\x00garbage", 11), image));
    EXPECT_FALSE(LoadJpeg(std::string(), image));
}

TEST(JpegCodecTest, RegistryReadsFromTheStreamPositionAndRewindsAfterARefusal)
{
    const std::string prefix = "some bytes before the picture";
    for (const std::string& picture : { imagegen::EncodeJpeg(imagegen::GridPicture(2, 1, 8), 95),
             imagegen::EncodeTga(imagegen::GridPicture(2, 1, 8)) }) {
        cMemoryStream stream = StreamOf(prefix + picture + "and some after");
        stream.Seek(static_cast<std::int32_t>(prefix.size()), SEEK_FROM_START);
        const Image image(stream);
        ExpectGridColours(image, 2, 1, 8);
    }

    cMemoryStream broken = StreamOf(prefix + std::string("\xFF\xD8\xFF\xE0", 4));
    broken.Seek(static_cast<std::int32_t>(prefix.size()), SEEK_FROM_START);
    Image image;
    EXPECT_FALSE(ImageCodecRegistry::Instance()->Load(image, broken));
    EXPECT_EQ(broken.Seek(0, SEEK_FROM_CURRENT), prefix.size());
    broken.Seek(static_cast<std::int32_t>(prefix.size()), SEEK_FROM_START);
    const Image empty(broken);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetWidth(), 0u);
    EXPECT_EQ(empty.GetBits(), 0u);
}

} // namespace
