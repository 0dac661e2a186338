#include "engine/resources/cArchiver.h"

#include "engine/core/cMemoryStream.h"
#include "engine/resources/cZlibArchiver.h"
#include "tests/support/ResourceTestTypes.h"

#include "tests/support/StreamBytes.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <random>

namespace {

// A "Zlib" block of the bytes with a raw-size prefix of the caller's choice.
std::string ZlibBlock(const std::string& raw, std::uint32_t prefix)
{
    std::string block(4 + compressBound(raw.size()), '\0');
    uLongf packed = block.size() - 4;
    compress(
        reinterpret_cast<Bytef*>(block.data() + 4), &packed, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    std::memcpy(block.data(), &prefix, 4);
    block.resize(4 + packed);
    return block;
}

class cArchiverTest : public testing::Test
{
protected:
    cArchiver* Archiver() { return cArchiver::Instance(); }
};

TEST_F(cArchiverTest, TheMethodsAreStoredAndZlib)
{
    std::vector<std::string> names;
    Archiver()->GetMethodNames(names);
    EXPECT_EQ(names, (std::vector<std::string> { "", "Zlib" }));
    EXPECT_EQ(Archiver()->GetDefaultMethodName(), "Zlib");
}

TEST_F(cArchiverTest, ModesChooseTheMethod)
{
    std::mt19937 random(3);
    std::string noise(5000, '\0');
    for (char& byte : noise) {
        byte = static_cast<char>(random());
    }
    const std::string zeros(5000, '\0');
    struct Case {
        const char* label;
        const std::string& input;
        ArchiveMode mode;
        const char* method;
    };
    const Case cases[] = {
        { "noise, default", noise, ARCHIVE_DEFAULT_METHOD, "Zlib" },
        { "noise, smallest", noise, ARCHIVE_SMALLEST, "" },
        { "zeros, smallest", zeros, ARCHIVE_SMALLEST, "Zlib" },
        { "zeros, stored", zeros, ARCHIVE_STORED, "" },
        { "zeros, other", zeros, static_cast<ArchiveMode>(-1), "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        cMemoryStream in = WrittenStreamOf(c.input);
        in.Seek(100, SEEK_FROM_START); // the whole stream is encoded, whatever its position
        cMemoryStream out;
        std::string method = "stale";
        EXPECT_TRUE(Archiver()->Compress(in, out, c.mode, method));
        EXPECT_EQ(method, c.method);
        if (method.empty()) {
            EXPECT_EQ(Bytes(out), c.input);
        }
        cMemoryStream decoded;
        out.Seek(0, SEEK_FROM_START);
        EXPECT_TRUE(Archiver()->Decompress(out, decoded, method));
        EXPECT_EQ(Bytes(decoded), c.input);
    }

    // Empty input still gives a "Zlib" block: the size 0, then a stream of nothing.
    cMemoryStream empty;
    cMemoryStream out;
    std::string method;
    Archiver()->Compress(empty, out, ARCHIVE_DEFAULT_METHOD, method);
    EXPECT_EQ(method, "Zlib");
    EXPECT_EQ(Bytes(out), ZlibBlock("", 0));
}

TEST_F(cArchiverTest, UndecodableBlocksFailWithTheirMessages)
{
    const std::string raw = "a line of text that repeats, a line of text that repeats";
    struct Case {
        const char* label;
        std::string block;
        const char* method;
        const char* message;
    };
    const Case cases[] = {
        { "names are compared exactly", ZlibBlock(raw, 56), "zlib", "archiver method not found \n" },
        { "prefix smaller than the data", ZlibBlock(raw, 10), "Zlib",
            "zlib uncompression failed. error code = -5, pIn = " },
        { "damaged stream", ZlibBlock(raw, 56).replace(6, 4, "????"), "Zlib", "zlib uncompression failed" },
        { "shorter than the prefix", "ab", "Zlib", "zlib uncompression failed" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        cMemoryStream in = WrittenStreamOf(c.block);
        cMemoryStream out;
        bool result = true;
        const std::string log = CaptureLog([&] { result = Archiver()->Decompress(in, out, c.method); });
        EXPECT_FALSE(result);
        EXPECT_EQ(out.GetSize(), 0u);
        EXPECT_TRUE(Contains(log, c.message)) << log;
    }
    // The four numbers: the code, the size of the input, of its copy, and what was decoded.
    cMemoryStream in = WrittenStreamOf(ZlibBlock(raw, 10));
    cMemoryStream out;
    const std::string log = CaptureLog([&] { Archiver()->Decompress(in, out, "Zlib"); });
    const std::string size = std::to_string(in.GetSize());
    EXPECT_TRUE(Contains(log, "error code = -5, pIn = " + size + ", m = " + size + ", size = 10")) << log;
}

// The prefix bounds the output: one larger than the data, but within what the block could
// decode to, gives the decoded bytes; one the block could never fill (more than 1032 bytes per
// packed byte) is damage and is refused, so it cannot make the decoder take its memory.
TEST_F(cArchiverTest, RawSizePrefixBoundsTheOutput)
{
    const std::string raw(1000, 'z');
    const std::uint32_t packed = static_cast<std::uint32_t>(ZlibBlock(raw, 0).size()) - 4;
    for (std::uint32_t prefix : { 1000u, 1001u, packed * 1032 }) {
        SCOPED_TRACE(prefix);
        cMemoryStream in = WrittenStreamOf(ZlibBlock(raw, prefix));
        cMemoryStream out;
        EXPECT_TRUE(Archiver()->Decompress(in, out, "Zlib"));
        EXPECT_EQ(Bytes(out), raw);
    }
    for (std::uint32_t prefix : { packed * 1032 + 1, 0x00100000u, 0xFFFFFFFFu }) {
        SCOPED_TRACE(prefix);
        cMemoryStream in = WrittenStreamOf(ZlibBlock(raw, prefix));
        cMemoryStream out;
        bool result = true;
        const std::string log = CaptureLog([&] { result = Archiver()->Decompress(in, out, "Zlib"); });
        EXPECT_FALSE(result);
        EXPECT_EQ(out.GetSize(), 0u);
        EXPECT_TRUE(Contains(log, "zlib uncompression failed. error code = -3")) << log;
    }
}

// A block that decodes to more than the output's first room grows it step by step to the exact
// length; one that decodes to more than its prefix says fails.
TEST_F(cArchiverTest, LargeBlocksDecodeWholeAndLongerOnesFail)
{
    std::mt19937 random(5);
    std::string raw(20 * 1024 * 1024 + 3, '\0');
    for (std::size_t i = 0; i < raw.size(); i += 4096) {
        raw[i] = static_cast<char>(random());
    }
    cMemoryStream in = WrittenStreamOf(ZlibBlock(raw, static_cast<std::uint32_t>(raw.size())));
    cMemoryStream out;
    ASSERT_TRUE(Archiver()->Decompress(in, out, "Zlib"));
    EXPECT_TRUE(Bytes(out) == raw);

    cMemoryStream shortIn = WrittenStreamOf(ZlibBlock(raw, static_cast<std::uint32_t>(raw.size() - 1)));
    cMemoryStream shortOut;
    const std::string log = CaptureLog([&] { EXPECT_FALSE(Archiver()->Decompress(shortIn, shortOut, "Zlib")); });
    EXPECT_TRUE(Contains(log, "error code = -5")) << log;
    EXPECT_EQ(shortOut.GetSize(), 0u);
}

TEST_F(cArchiverTest, StoredDecodingCopiesByteForByte)
{
    const std::string raw("\0\1\2stored\xff", 10);
    cMemoryStream in = WrittenStreamOf(raw);
    cMemoryStream out;
    EXPECT_TRUE(Archiver()->Decompress(in, out, ""));
    EXPECT_EQ(Bytes(out), raw);
}

} // namespace
