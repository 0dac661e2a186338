/*
 * Reads through windows that expose a range of a parent stream, once over a file and otherwise
 * over memory. A window keeps a position of its own and moves the parent there before it reads, so
 * several windows can take turns on one parent. Windows refuse writing and resizing. They are
 * given the parent by pointer, so the tests declare it first and it outlives them.
 */
#include "engine/core/cSubStream.h"

#include "engine/core/cFileStream.h"
#include "engine/core/cMemoryStream.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Each byte holds its own offset, so a value read tells where it came from. This is unique up to
// 256 bytes, where the values start again.
std::string Numbered(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i);
    }
    return bytes;
}

} // namespace

TEST(cSubStream, ReadsItsWindowOfAFileAndNothingBeyond)
{
    const std::string native = testsupport::MakeTempDir("sub") + "/pack.bin";
    testsupport::WriteFile(native, Numbered(200));
    cFileStream file(platform::FromNativePath(native), FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARED_READ);
    cSubStream window(&file, 100, 20);

    char buffer[50] = {};
    // The file has 80 more bytes behind the window, but the read stops at the window's 20.
    EXPECT_EQ(window.Read(buffer, 50), 20u);
    EXPECT_EQ(std::string(buffer, 20), Numbered(200).substr(100, 20));
    EXPECT_TRUE(window.IsEnd());
    // A read at the window's end leaves the parent alone.
    file.Seek(3, SEEK_FROM_START);
    EXPECT_EQ(window.Read(buffer, 50), 0u);
    EXPECT_EQ(file.Seek(0, SEEK_FROM_CURRENT), 3u);

    EXPECT_EQ(window.Seek(-5, SEEK_FROM_END), 15u);
    EXPECT_EQ(window.Read(buffer, 50), 5u);
    // Offset 15 in the window is 100 + 15 = 115 in the file.
    EXPECT_EQ(buffer[0], 115);
    EXPECT_EQ(window.Write("x", 1), 0u);
    EXPECT_FALSE(window.SetSize(2));
    EXPECT_EQ(window.GetSize(), 20u);
}

TEST(cSubStream, WindowsSharingAParentSeekItBeforeEachRead)
{
    cMemoryStream parent;
    parent.Write("AAAABBBB", 8);
    cSubStream a(&parent, 0, 4);
    cSubStream b(&parent, 4, 4);
    char buffer[2] = {};
    b.Read(buffer, 2);
    EXPECT_EQ(std::string(buffer, 2), "BB");
    a.Read(buffer, 2);
    EXPECT_EQ(std::string(buffer, 2), "AA");
    // The read through the other window left the parent at 2, yet this one continues at its own
    // offset 2, which is byte 6 of the parent.
    b.Read(buffer, 2);
    EXPECT_EQ(std::string(buffer, 2), "BB");
}

TEST(cSubStream, WindowPastItsParentsEndReadsNothingThere)
{
    cMemoryStream parent;
    parent.Write("0123456789", 10);
    cSubStream window(&parent, 8, 10);
    char buffer[10] = {};
    EXPECT_EQ(window.Read(buffer, 10), 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(window.Read(buffer, 10), 0u);
    // The window stands at 2 of its announced 10 bytes and never gets further, so readers must
    // stop on a count of 0 and not wait for IsEnd.
    EXPECT_FALSE(window.IsEnd());
    // A string whose count claims more than the window holds is refused.
    std::string text;
    // The first four characters are taken as the length, a number far above the 2 bytes then left
    // in the window.
    cSubStream claim(&parent, 0, 6);
    EXPECT_FALSE(ReadString(claim, text));
}
