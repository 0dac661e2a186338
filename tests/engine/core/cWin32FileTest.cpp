/*
 * Opens files through cWin32File and checks the results, the logged error codes and the bytes that
 * reach the disk. Paths are built natively in a temporary folder and converted to the engine's
 * form, while the final content check goes back to the native path. Log checks capture stderr
 * around the open itself.
 */
#include "engine/core/cWin32File.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

std::string Engine(const std::string& nativePath)
{
    return platform::FromNativePath(nativePath);
}

} // namespace

TEST(cWin32File, FailedOpenLogsThePathAndTheErrorCodeOnce)
{
    const std::string dir = Engine(testsupport::MakeTempDir("win32file"));
    struct Case {
        std::string path;
        const char* code;
    };
    // The first path lacks only the file, the second lacks its folder too, and the two must be
    // told apart by their codes.
    const Case cases[] = {
        { dir + "\\missing.xml", "2" },
        { dir + "\\nofolder\\missing.xml", "3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        testing::internal::CaptureStderr();
        const cWin32File file(c.path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARED_READ);
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(file.IsOpen());
        // Matching starts at the closing bracket so that whatever the logger prints before it
        // doesn't matter; the newline pins the whole code, so "2" can't match "20".
        const std::string line = "): Error: Could not open file: " + c.path + " error: " + c.code + "\n";
        EXPECT_NE(logged.find(line), std::string::npos) << logged;
        // The first and last occurrence coincide only if the message was logged once; the check
        // above rules out zero occurrences.
        EXPECT_EQ(logged.find("Could not open"), logged.rfind("Could not open"));
    }
}

TEST(cWin32File, OpenModesMapOntoTheFileLayer)
{
    const std::string native = testsupport::MakeTempDir("win32modes") + "/f.bin";
    const std::string path = Engine(native);
    {
        // The block ends this object's life before the same path is opened again below.
        cWin32File created(path, FILE_CREATE_NEW, FILE_ACCESS_READ_WRITE, FILE_SHARED_READ);
        ASSERT_TRUE(created.IsOpen());
        std::uint32_t written = 0;
        ASSERT_TRUE(created.Write("data", 4, &written));
        EXPECT_EQ(written, 4u);
    }
    testing::internal::CaptureStderr();
    EXPECT_FALSE(cWin32File(path, FILE_CREATE_NEW, FILE_ACCESS_READ_WRITE, FILE_SHARED_READ).IsOpen());
    EXPECT_NE(testing::internal::GetCapturedStderr().find(" error: 50\n"), std::string::npos);
    {
        // Every other mode value opens an existing file.
        cWin32File existing(path, 7, FILE_ACCESS_READ, FILE_SHARED_READ);
        ASSERT_TRUE(existing.IsOpen());
        char buffer[8] = {};
        std::uint32_t read = 0;
        ASSERT_TRUE(existing.Read(buffer, sizeof buffer, &read));
        // Eight bytes are requested but the file holds four, so the string is cut to the count
        // that Read reported.
        EXPECT_EQ(std::string(buffer, read), "data");
        EXPECT_FALSE(existing.Write("x", 1, nullptr));
    }
    {
        cWin32File truncated(path, FILE_CREATE_ALWAYS, FILE_ACCESS_WRITE, 0);
        ASSERT_TRUE(truncated.IsOpen());
    }
    EXPECT_EQ(testsupport::ReadFile(native), "");
}
