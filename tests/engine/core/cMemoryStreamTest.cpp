/*
 * Covers a byte stream held in memory: clamped seeking, writing inside and past the end, resizing,
 * and taking over bytes from other streams. Tests start from streams filled with known text, which
 * stand at their end, then move them, act, and compare size, position and content. Reading the
 * content for a comparison leaves the position alone, so such checks can stand between two steps.
 */
#include "engine/core/cMemoryStream.h"

#include "engine/core/cSubStream.h"

#include "tests/support/StreamBytes.h"

#include <gtest/gtest.h>

namespace {

// A seek by zero from the current position returns that position without moving it.
std::uint32_t Position(cStream& stream)
{
    return stream.Seek(0, SEEK_FROM_CURRENT);
}

} // namespace

TEST(cMemoryStream, SeekIsClampedToTheBlock)
{
    struct Case {
        std::int32_t offset;
        std::int32_t origin;
        std::uint32_t expected;
    };
    // Each case starts at position 4 of 10 bytes. From there 3 leads to 7, while -9 would give -5
    // and is clamped to 0.
    const Case cases[] = {
        { 0, SEEK_FROM_END, 10 }, { -3, SEEK_FROM_END, 7 }, { 5, SEEK_FROM_END, 10 }, { -4, SEEK_FROM_START, 0 },
        { 20, SEEK_FROM_START, 10 }, { 3, SEEK_FROM_CURRENT, 7 }, { -9, SEEK_FROM_CURRENT, 0 },
        { 2, 7, 4 }, // an unknown origin keeps the position
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " from " << c.origin);
        // A new stream for each case keeps one seek from affecting the next.
        cMemoryStream stream = WrittenStreamOf("0123456789");
        stream.Seek(4, SEEK_FROM_START);
        EXPECT_EQ(stream.Seek(c.offset, c.origin), c.expected);
        EXPECT_EQ(stream.IsEnd(), c.expected == 10);
    }
}

TEST(cMemoryStream, WritesOverwriteInsideAndGrowToTheExactEnd)
{
    cMemoryStream stream = WrittenStreamOf("0123456789");
    stream.Seek(8, SEEK_FROM_START);
    // From position 8 the first two bytes overwrite and the third is added, so the size goes from
    // 10 to 11.
    EXPECT_EQ(stream.Write("abc", 3), 3u);
    EXPECT_EQ(stream.GetSize(), 11u);
    EXPECT_EQ(Position(stream), 11u);
    EXPECT_EQ(Bytes(stream), "01234567abc");

    stream.Seek(1, SEEK_FROM_START);
    stream.Write("XY", 2);
    EXPECT_EQ(Bytes(stream), "0XY34567abc");

    char buffer[8] = {};
    // The write at 1 left the position at 3, and 11 - 3 = 8 bytes fill the buffer exactly; the
    // next read finds nothing.
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 8u);
    EXPECT_EQ(std::string(buffer, 8), "34567abc");
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 0u);
}

TEST(cMemoryStream, SetSizeTruncatesPullingThePositionAndGrowsWithZeros)
{
    cMemoryStream stream = WrittenStreamOf("0123456789");
    stream.Seek(8, SEEK_FROM_START);
    // Position 8 would lie outside the 4 bytes that remain, so it is pulled back to the new end.
    EXPECT_TRUE(stream.SetSize(4));
    EXPECT_EQ(stream.GetSize(), 4u);
    EXPECT_EQ(Position(stream), 4u);
    // Growing again brings zeros, not the old bytes 45, and the position stays at 4.
    EXPECT_TRUE(stream.SetSize(6));
    EXPECT_EQ(Bytes(stream), std::string("0123\0\0", 6));
    EXPECT_EQ(Position(stream), 4u);
}

TEST(cMemoryStream, CopyFromAppendsAndTakesTheWholeSourceOnRequest)
{
    cMemoryStream source = WrittenStreamOf("abcdefghij");
    cMemoryStream target = WrittenStreamOf("123");
    target.CopyFrom(source, COPY_WHOLE_SOURCE); // the source stands at its end
    EXPECT_EQ(Bytes(target), "123abcdefghij");
    EXPECT_EQ(Position(target), 13u);

    source.Seek(6, SEEK_FROM_START);
    // Only 4 bytes are left behind position 6 of the source, so asking for 100 appends just those.
    target.CopyFrom(source, 100);
    EXPECT_EQ(Bytes(target), "123abcdefghijghij");
    EXPECT_TRUE(source.IsEnd());
}

TEST(cMemoryStream, CopyInsideTheBlockGrowsOnlyByWhatPassesTheEnd)
{
    cMemoryStream source = WrittenStreamOf("abcd");
    cMemoryStream target = WrittenStreamOf("0123456789");
    target.Seek(2, SEEK_FROM_START);
    // 2 + 4 = 6 lies inside the 10 bytes, so nothing grows and the tail 6789 survives.
    target.CopyFrom(source, COPY_WHOLE_SOURCE);
    EXPECT_EQ(Bytes(target), "01abcd6789");
    EXPECT_EQ(Position(target), 6u);

    target.Seek(8, SEEK_FROM_START);
    // 8 + 4 = 12, so the block grows by 2 and not by the full 4 bytes copied.
    target.CopyFrom(source, COPY_WHOLE_SOURCE);
    EXPECT_EQ(Bytes(target), "01abcd67abcd");
    EXPECT_EQ(Position(target), 12u);
}

TEST(cMemoryStream, CopyFromAShortSourceKeepsOnlyTheBytesDelivered)
{
    // A window that announces 10 bytes but reaches past its parent's end by 8.
    cMemoryStream parent = WrittenStreamOf("0123456789");
    cSubStream shortSource(&parent, 8, 10);
    cMemoryStream target = WrittenStreamOf("abc");
    // The parent can deliver only its last 2 bytes, so size and position must end at 3 + 2 = 5 and
    // not at the announced 13.
    target.CopyFrom(shortSource, COPY_WHOLE_SOURCE);
    EXPECT_EQ(Bytes(target), "abc89");
    EXPECT_EQ(Position(target), 5u);
}

TEST(cMemoryStream, LoadAndConstructionTakeTheWholeSourceAtPositionZero)
{
    cMemoryStream source = WrittenStreamOf("content");
    // The source stands at its end, yet its whole content is taken. The new stream starts at 0,
    // whereas CopyFrom leaves its target behind the copied bytes.
    cMemoryStream copy(source);
    EXPECT_EQ(Bytes(copy), "content");
    EXPECT_EQ(Position(copy), 0u);

    cMemoryStream other = WrittenStreamOf("something longer");
    // Load replaces the content instead of overwriting its start: 16 bytes become 7.
    other.Load(source);
    EXPECT_EQ(Bytes(other), "content");
    EXPECT_EQ(Position(other), 0u);

    cMemoryStream empty;
    other.Load(empty);
    EXPECT_EQ(other.GetSize(), 0u);
    // With no bytes, position 0 is already the end.
    EXPECT_TRUE(other.IsEnd());
}
