/*
 * Feeds the TGA codec files assembled byte by byte and compares the decoded image with pixels
 * worked out by hand. Header holds the fields, HeaderBytes lays them out as the 18-byte file
 * header, and Bytes supplies the data that follows. The valid files are read through several kinds
 * of stream, the writer is checked by reading its output back, and broken files must be refused
 * with the target image unchanged. The last test checks the size reported on standard error.
 */
#include "engine/render/TgaCodec.h"

#include "engine/core/cMemoryStream.h"
#include "engine/core/cSubStream.h"
#include "engine/render/Image.h"
#include "tests/support/StreamBytes.h"
#include "tools/ImageSynth.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Wraps the bytes in a memory stream and uses a fresh codec, so nothing carries over between
// loads.
bool LoadTga(const std::string& bytes, Image& image)
{
    cMemoryStream stream = StreamOf(bytes);
    TgaCodec codec;
    return codec.Load(image, stream);
}

// The defaults describe a valid file, 2 x 2 uncompressed true colour at 24 bits with 12 bytes of
// pixel data, so a test names just the fields it changes. Designated initialisers must follow the
// declaration order, so moving a member breaks the cases below.
struct Header {
    std::uint8_t idLength = 0, mapType = 0, type = 2;
    std::uint16_t mapLength = 0;
    std::uint8_t mapBits = 0;
    std::uint16_t width = 2, height = 2;
    std::uint8_t depth = 24, descriptor = 0;
};

// Two-byte fields go low byte first: a width of 300 becomes 2C 01. Bytes 3, 4 and 8 to 11, the
// first map index and the picture's origin, stay zero.
std::string HeaderBytes(const Header& h)
{
    std::string out(18, '\0');
    out[0] = static_cast<char>(h.idLength);
    out[1] = static_cast<char>(h.mapType);
    out[2] = static_cast<char>(h.type);
    out[5] = static_cast<char>(h.mapLength & 0xFF);
    out[6] = static_cast<char>(h.mapLength >> 8);
    out[7] = static_cast<char>(h.mapBits);
    out[12] = static_cast<char>(h.width & 0xFF);
    out[13] = static_cast<char>(h.width >> 8);
    out[14] = static_cast<char>(h.height & 0xFF);
    out[15] = static_cast<char>(h.height >> 8);
    out[16] = static_cast<char>(h.depth);
    out[17] = static_cast<char>(h.descriptor);
    return out;
}

// Takes int values so that bytes above 127 can be written in a list without a narrowing error; the
// cast keeps the low eight bits.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

// Every type, depth and origin the reader takes, against the image it must give: row 0 is the
// bottom of the picture and the channels are R, G, B(, A).
TEST(TgaCodecTest, LoadsEveryTypeDepthAndOrigin)
{
    // In the RLE cases a packet byte with the high bit set is a run, otherwise raw pixels follow;
    // the low seven bits hold the count less one. So 0x83 repeats one pixel four times and 0x02
    // announces three raw pixels. Packets may cross from one row into the next.
    struct Case {
        const char* name;
        Header header;
        std::string data;
        // The depth of the decoded image, which can differ from the file's: 16-bit files become
        // 32-bit images.
        std::uint32_t bits;
        // The file stores blue, green, red, so 1, 2, 3 is expected as 3, 2, 1. A 16-bit pixel has
        // five bits per channel, shifted up by three, and one alpha bit: 0x7FFF gives 248, 248,
        // 248, 0 and 0xFC00 gives 248, 0, 0, 255. With a top-left origin the file's first row ends
        // up last.
        std::vector<std::uint8_t> pixels;
    } cases[] = {
        { "24-bit bottom-left", { .width = 2, .height = 2, .depth = 24 },
            Bytes({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }), 24, { 3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10 } },
        { "24-bit top-left", { .width = 2, .height = 2, .depth = 24, .descriptor = 0x20 },
            Bytes({ 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6 }), 24, { 3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10 } },
        { "32-bit", { .width = 1, .height = 2, .depth = 32, .descriptor = 0x28 }, Bytes({ 1, 2, 3, 4, 5, 6, 7, 8 }), 32,
            { 7, 6, 5, 8, 3, 2, 1, 4 } },
        { "16-bit", { .width = 2, .height = 1, .depth = 16 }, Bytes({ 0xFF, 0x7F, 0x00, 0xFC }), 32,
            { 248, 248, 248, 0, 248, 0, 0, 255 } },
        { "8-bit grey", { .type = 3, .width = 3, .height = 1, .depth = 8 }, Bytes({ 0, 128, 255 }), 8,
            { 0, 128, 255 } },
        { "colour-mapped, read as indices past an ID and a map",
            { .idLength = 2,
                .mapType = 1,
                .type = 1,
                .mapLength = 2,
                .mapBits = 24,
                .width = 2,
                .height = 1,
                .depth = 8 },
            Bytes({ 'i', 'd', 9, 9, 9, 8, 8, 8, 1, 0 }), 8, { 1, 0 } },
        { "RLE run of four", { .type = 10, .width = 4, .height = 1, .depth = 24 }, Bytes({ 0x83, 1, 2, 3 }), 24,
            { 3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1 } },
        { "RLE raw and run across rows, top-left",
            { .type = 11, .width = 2, .height = 2, .depth = 8, .descriptor = 0x20 },
            Bytes({ 0x00, 5, 0x81, 6, 0x00, 7 }), 8, { 6, 7, 5, 6 } },
        { "RLE 32-bit raw packet across rows, then a run", { .type = 10, .width = 2, .height = 2, .depth = 32 },
            Bytes({ 0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0x80, 13, 14, 15, 16 }), 32,
            { 3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16 } },
        { "RLE 32-bit run of eleven, past a whole step of eight", { .type = 10, .width = 11, .height = 1, .depth = 32 },
            Bytes({ 0x8A, 1, 2, 3, 4 }), 32,
            [] {
                // Packet byte 0x8A is a run of 10 + 1 pixels, so the one stored pixel is expected
                // eleven times.
                std::vector<std::uint8_t> pixels;
                for (int k = 0; k < 11; ++k) {
                    pixels.insert(pixels.end(), { 3, 2, 1, 4 });
                }
                return pixels;
            }() },
        { "RLE 24-bit run across rows, then raw, top-left",
            { .type = 10, .width = 2, .height = 2, .depth = 24, .descriptor = 0x20 },
            Bytes({ 0x82, 1, 2, 3, 0x00, 4, 5, 6 }), 24, { 3, 2, 1, 6, 5, 4, 3, 2, 1, 3, 2, 1 } },
        { "RLE 16-bit run and raw", { .type = 10, .width = 3, .height = 1, .depth = 16 },
            Bytes({ 0x81, 0xFF, 0x7F, 0x00, 0x00, 0xFC }), 32, { 248, 248, 248, 0, 248, 248, 248, 0, 248, 0, 0, 255 } },
        { "RLE packet longer than the picture is cut", { .type = 11, .width = 2, .height = 1, .depth = 8 },
            Bytes({ 0xFF, 9 }), 8, { 9, 9 } },
        { "trailing bytes after the picture", { .type = 3, .width = 1, .height = 1, .depth = 8 }, Bytes({ 4, 0, 0, 0 }),
            8, { 4 } },
    };
    // A file in memory is read where it lies, any other stream through reads: the same
    // picture either way, and from a file that starts inside a larger block too.
    const std::string before = "before";
    for (const Case& c : cases) {
        const std::string file = HeaderBytes(c.header) + c.data;
        cMemoryStream inside = StreamOf(before + file + "after");
        // Puts the stream at byte 6, where the file begins; the loader must count from the current
        // position and not from the start of the block.
        inside.Seek(static_cast<std::int32_t>(before.size()), SEEK_FROM_START);
        cMemoryStream parent = StreamOf(file);
        // The sub-stream reads through its parent, so it has a parent of its own whose position
        // the other two streams do not move.
        cSubStream through(&parent, 0, static_cast<std::uint32_t>(file.size()));
        cMemoryStream memory = StreamOf(file);
        for (cStream* stream :
            { static_cast<cStream*>(&memory), static_cast<cStream*>(&inside), static_cast<cStream*>(&through) }) {
            const std::string name = std::string(c.name)
                + (stream == &memory        ? ""
                        : stream == &inside ? ", inside a block"
                                            : ", through reads");
            // A new image for each stream, so a load that did nothing could not pass on the pixels
            // of the one before.
            Image image;
            ASSERT_TRUE(TgaCodec().Load(image, *stream)) << name;
            EXPECT_EQ(image.GetWidth(), c.header.width) << name;
            EXPECT_EQ(image.GetHeight(), c.header.height) << name;
            EXPECT_EQ(image.GetBits(), c.bits) << name;
            EXPECT_EQ(image.GetPixels(), c.pixels) << name;
        }
    }
}

TEST(TgaCodecTest, WriterRoundTripsEveryDepthAndRunLengthMatchesPlain)
{
    // The pictures mix depths and include sizes that are not powers of two, such as 13 x 7, so an
    // error in row length would show.
    const Image pictures[] = { imagegen::SpotPicture(9), imagegen::PatternPicture(13, 7, 24),
        imagegen::PatternPicture(16, 16, 32), imagegen::GridPicture(3, 2, 5) };
    for (const Image& picture : pictures) {
        const std::string plain = imagegen::EncodeTga(picture);
        ASSERT_FALSE(plain.empty());
        // Images keep the bottom row first while the file is marked as top row first, so an exact
        // round trip needs the writer and the loader to agree on the row order.
        EXPECT_EQ(static_cast<std::uint8_t>(plain[17]), 0x20) << "written with the top-left origin";
        Image back;
        ASSERT_TRUE(LoadTga(plain, back)) << picture.GetBits();
        EXPECT_EQ(back.GetBits(), picture.GetBits());
        EXPECT_EQ(back.GetPixels(), picture.GetPixels()) << picture.GetBits();

        const std::string packed = imagegen::EncodeTgaRunLength(picture);
        Image unpacked;
        ASSERT_TRUE(LoadTga(packed, unpacked)) << picture.GetBits();
        // Compared with the original picture rather than with the plain file, so the packed form
        // must restore the pixels by itself.
        EXPECT_EQ(unpacked.GetPixels(), picture.GetPixels()) << picture.GetBits();
    }
    // The grid's flat cells really are runs.
    EXPECT_LT(imagegen::EncodeTgaRunLength(imagegen::GridPicture(4, 2, 16)).size(),
        imagegen::EncodeTga(imagegen::GridPicture(4, 2, 16)).size() / 4);
}

TEST(TgaCodecTest, WriterRefusesEmptyAndUnwritablePictures)
{
    TgaCodec codec;
    cMemoryStream out;
    EXPECT_FALSE(codec.Save(Image(), out));
    Image odd;
    // The writer refuses 16-bit images, although the loader accepts 16-bit files and widens them
    // to 32 bits.
    odd.Create(2, 2, 16);
    EXPECT_FALSE(codec.Save(odd, out));
    Image wide;
    // The header has 16 bits for the width, so 70000 would not fit under the limit of 65535.
    wide.Create(70000, 1, 8);
    EXPECT_FALSE(codec.Save(wide, out));
    // The three attempts share one stream, so its size of 0 shows that each refusal came before
    // the first byte was written.
    EXPECT_EQ(out.GetSize(), 0u);
}

// The header is judged against the data: garbage, truncations and arithmetic that would wrap
// are refused, leaving the image as it was.
TEST(TgaCodecTest, HeaderIsCheckedAgainstTheData)
{
    // Exactly the 12 bytes a default header needs, so in most header cases the altered field is
    // the reason for refusal and not a lack of data.
    const std::string picture = Bytes({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 });
    struct Case {
        const char* name;
        // The size cases aim at the arithmetic: 65535 x 65535 pixels of 4 bytes is about 17
        // billion, more than 32 bits hold, and the oversized map asks to skip 255 + 65535 * 4 =
        // 262395 bytes. The RLE cases stop inside a packet or supply too few pixels: 0xFF with one
        // pixel yields 128 of the four billion asked for.
        std::string bytes;
    } cases[] = {
        { "shorter than a header", std::string(17, '\0') },
        { "no image (type 0)", HeaderBytes({ .type = 0 }) + picture },
        { "unknown type", HeaderBytes({ .type = 4 }) + picture },
        { "type with a high bit", HeaderBytes({ .type = 0x82 }) + picture },
        { "unknown colour-map type", HeaderBytes({ .mapType = 2 }) + picture },
        { "colour-mapped without a map", HeaderBytes({ .type = 1, .depth = 8 }) + picture },
        { "true colour of 8 bits", HeaderBytes({ .depth = 8 }) + picture },
        { "grey of 24 bits", HeaderBytes({ .type = 3, .depth = 24 }) + picture },
        { "depth 15", HeaderBytes({ .depth = 15 }) + picture },
        { "zero width", HeaderBytes({ .width = 0 }) + picture },
        { "zero height", HeaderBytes({ .height = 0 }) + picture },
        { "one byte short", HeaderBytes({}) + picture.substr(1) },
        { "size far beyond the data", HeaderBytes({ .width = 0xFFFF, .height = 0xFFFF, .depth = 32 }) + picture },
        { "colour map past the end",
            HeaderBytes({ .idLength = 255, .mapType = 1, .mapLength = 0xFFFF, .mapBits = 32 }) + picture },
        { "RLE data ends early", HeaderBytes({ .type = 10 }) + Bytes({ 0x81, 1, 2, 3, 0x01, 4, 5, 6 }) },
        { "RLE run pixel cut", HeaderBytes({ .type = 10 }) + Bytes({ 0x83, 1, 2 }) },
        { "RLE raw packet cut", HeaderBytes({ .type = 10 }) + Bytes({ 0x03, 1, 2, 3, 4, 5, 6 }) },
        { "RLE too short for its size",
            HeaderBytes({ .type = 10, .width = 0xFFFF, .height = 0xFFFF }) + Bytes({ 0xFF, 1, 2, 3 }) },
        { "JPEG bytes",
            Bytes({ 0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0 }) },
        { "text", std::string("This is not a picture at all, only a line of text.") },
    };
    for (const Case& c : cases) {
        Image image;
        // A 1 x 1 image serves as a marker: the headers that give a size ask for another width, so
        // a width still at 1 shows that a refused load did not resize it.
        image.Create(1, 1, 8);
        EXPECT_FALSE(LoadTga(c.bytes, image)) << c.name;
        EXPECT_EQ(image.GetWidth(), 1u) << c.name;
    }
}

} // namespace

namespace {

TEST(TgaCodecTest, PixelDataSizeGoesToTheDebuggerOutput)
{
    // An ID field of 3 bytes is passed over; the 12 bytes after it are the pixel data.
    Header header { .idLength = 3 };
    Image image;
    // Capturing has to start before the load, as the size is written during it.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(LoadTga(HeaderBytes(header) + "abc" + Bytes({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }), image));
    // 2 x 2 pixels of 3 bytes give 12; counting the ID field would give 15. The whole text is
    // compared, so extra output on standard error fails the test too.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "12\n");
}

} // namespace
