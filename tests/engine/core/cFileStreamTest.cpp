/*
 * Runs a file stream against real files in temporary folders: a failed open, resizing, seeking,
 * copies of the stream and copying from another stream. The tests check the counts and positions
 * the stream returns and, where it has written, the bytes on the disk. Those bytes are read back
 * through the native path after the writing stream has gone out of scope.
 */
#include "engine/core/cFileStream.h"

#include "engine/core/cMemoryStream.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// The stream gets its path converted from the native form, while the test helpers go on using the
// native one.
std::string Engine(const std::string& nativePath)
{
    return platform::FromNativePath(nativePath);
}

} // namespace

TEST(cFileStream, UnopenedFileReadsWritesAndSeeksNothing)
{
    const std::string path = Engine(testsupport::MakeTempDir("nofile")) + "\\missing.bin";
    // The constructor opens the file and logs the failure, so capturing has to begin before the
    // stream is built.
    testing::internal::CaptureStderr();
    cFileStream stream(path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARED_READ);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("Could not open file: " + path + " error: 2"), std::string::npos) << logged;

    EXPECT_FALSE(stream.IsOpen());
    char buffer[4] = {};
    EXPECT_EQ(stream.GetSize(), 0u);
    EXPECT_EQ(stream.Read(buffer, 4), 0u);
    EXPECT_EQ(stream.Write("abcd", 4), 0u);
    EXPECT_EQ(stream.Seek(3, SEEK_FROM_START), 0u);
    EXPECT_FALSE(stream.SetSize(2));
    // A stream that failed to open does not report its end, so a loop that waits for IsEnd alone
    // would not stop; check IsOpen or the count read.
    EXPECT_FALSE(stream.IsEnd());
}

TEST(cFileStream, RewritingAFileAfterSetSizeZero)
{
    const std::string native = testsupport::MakeTempDir("rewrite") + "/profile.dat";
    testsupport::WriteFile(native, "a much longer old content");
    {
        cFileStream stream(Engine(native), FILE_OPEN_ALWAYS, FILE_ACCESS_READ_WRITE, FILE_SHARED_READ);
        ASSERT_TRUE(stream.IsOpen());
        EXPECT_EQ(stream.GetSize(), 25u);
        EXPECT_TRUE(stream.SetSize(0));
        WriteString(stream, "new");
        // WriteString puts a four-byte length in front of the text and no terminator behind it: 4
        // + 3 = 7.
        EXPECT_EQ(stream.GetSize(), 7u);
        // The file stream keeps no end flag of its own; readers check counts.
        EXPECT_FALSE(stream.IsEnd());
    }
    // The length 7 is given explicitly because the bytes contain zeros, at which a plain literal
    // would be cut off.
    EXPECT_EQ(testsupport::ReadFile(native), std::string("\x03\0\0\0new", 7));

    cFileStream reader(Engine(native), FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARED_READ);
    std::string text;
    EXPECT_TRUE(ReadString(reader, text));
    EXPECT_EQ(text, "new");
    // The one string has been used up, so no length is left to read and the call fails.
    EXPECT_FALSE(ReadString(reader, text));
}

TEST(cFileStream, SeekFollowsTheFilePointerAndRefusesMovesBeforeTheStart)
{
    const std::string native = testsupport::MakeTempDir("seek") + "/f.bin";
    testsupport::WriteFile(native, "0123456789");
    cFileStream stream(Engine(native), FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARED_READ);
    // The file has 10 bytes: 10 - 3 = 7, then 10 - 4 = 6, then 6 + 1 = 7.
    EXPECT_EQ(stream.Seek(-3, SEEK_FROM_END), 7u);
    EXPECT_EQ(stream.Seek(-4, 9), 6u); // every other origin counts from the end
    EXPECT_EQ(stream.Seek(1, SEEK_FROM_CURRENT), 7u);
    // A refused move returns this value and leaves the pointer alone, as the next seek by zero
    // shows.
    EXPECT_EQ(stream.Seek(-1, SEEK_FROM_START), 0xFFFFFFFFu);
    EXPECT_EQ(stream.Seek(0, SEEK_FROM_CURRENT), 7u);
    // Past the end is allowed and reads nothing.
    EXPECT_EQ(stream.Seek(20, SEEK_FROM_START), 20u);
    // At position 20 of 10 bytes the result is 0; it does not wrap round to a huge unsigned
    // number.
    EXPECT_EQ(stream.GetBytesLeft(), 0u);
    char c = 0;
    EXPECT_EQ(stream.Read(&c, 1), 0u);
}

TEST(cFileStream, CopiesShareOneFileAndItsPointer)
{
    const std::string native = testsupport::MakeTempDir("share") + "/f.bin";
    testsupport::WriteFile(native, "abcdef");
    auto first = std::make_unique<cFileStream>(Engine(native), FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARED_READ);
    cFileStream second = *first;
    first->Seek(4, SEEK_FROM_START);
    // The file has to stay open until its last copy is gone. The seek was made through the first
    // stream after copying, yet the second reads on from 4 and gets the 2 remaining bytes.
    first.reset();
    char buffer[4] = {};
    EXPECT_EQ(second.Read(buffer, 4), 2u);
    EXPECT_EQ(std::string(buffer, 2), "ef");
}

TEST(cFileStream, CopyFromAnotherStreamWritesAtThePosition)
{
    const std::string native = testsupport::MakeTempDir("copy") + "/f.bin";
    cMemoryStream source;
    source.Write("payload", 7);
    {
        cFileStream stream(Engine(native), FILE_CREATE_ALWAYS, FILE_ACCESS_READ_WRITE, FILE_SHARED_READ);
        stream.Write("[", 1);
        // The source stands at its end after the write above; COPY_WHOLE_SOURCE still takes all 7
        // bytes, and the next write continues behind them.
        stream.CopyFrom(source, COPY_WHOLE_SOURCE);
        stream.Write("]", 1);
    }
    EXPECT_EQ(testsupport::ReadFile(native), "[payload]");
}
