/*
 * Runs the file helpers against real temporary folders. The helpers are given engine paths with
 * backslashes, while the results are checked through the standard library on native paths, so a
 * mistake in the helpers can't hide behind itself. The current directory belongs to the whole
 * process, so the tests that change it note the starting one and set it again at the end.
 */
#include "engine/core/FileHelpers.h"

#include "engine/core/cMemoryStream.h"

#include "platform/Files.h"
#include "tests/support/TestEnvironment.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Turns a native path into the form the helpers take and return, so that expected and actual
// strings can be compared directly.
std::string Engine(const std::string& nativePath)
{
    return platform::FromNativePath(nativePath);
}

} // namespace

TEST(FileHelpers, DirectoryStackRestoresEachPreviousDirectory)
{
    // The system reports the current directory with links resolved. If the temporary folder were
    // reached through a link, an unresolved root would not compare equal.
    const std::string root = std::filesystem::canonical(testsupport::MakeTempDir("stack")).string();
    std::filesystem::create_directories(root + "/data/inner");
    const std::string start = GetCurrentDirectoryPath();

    SetCurrentDirectoryPath(Engine(root));
    EXPECT_EQ(GetCurrentDirectoryPath(), Engine(root));
    // Relative names resolve against the directory current at that moment, so inner is found below
    // data because this push has already moved there.
    PushDirectory("data");
    EXPECT_EQ(GetCurrentDirectoryPath(), Engine(root + "/data"));
    PushDirectory("inner");
    EXPECT_EQ(GetCurrentDirectoryPath(), Engine(root + "/data/inner"));
    PopDirectory();
    EXPECT_EQ(GetCurrentDirectoryPath(), Engine(root + "/data"));
    PopDirectory();
    EXPECT_EQ(GetCurrentDirectoryPath(), Engine(root));
    // More pops than pushes change nothing.
    PopDirectory();
    EXPECT_EQ(GetCurrentDirectoryPath(), Engine(root));

    SetCurrentDirectoryPath(start);
    EXPECT_EQ(GetCurrentDirectoryPath(), start);
}

TEST(FileHelpers, CreateDirectoryTreeMakesEveryMissingParent)
{
    const std::string root = testsupport::MakeTempDir("tree");
    // One level exists beforehand, so the call has to step over a and make just b and c.
    std::filesystem::create_directory(root + "/a");

    CreateDirectoryTree(Engine(root) + "\\a\\b\\c");
    EXPECT_TRUE(std::filesystem::is_directory(root + "/a/b/c"));
    // A file at the bottom shows that a second call on a complete tree leaves its contents alone.
    testsupport::WriteFile(root + "/a/b/c/keep.txt", "kept");
    CreateDirectoryTree(Engine(root) + "\\a\\b\\c");
    EXPECT_EQ(testsupport::ReadFile(root + "/a/b/c/keep.txt"), "kept");

    // The doubled backslash encloses an empty name, which adds no level of its own.
    CreateDirectoryTree(Engine(root) + "\\x\\\\y\\z");
    EXPECT_TRUE(std::filesystem::is_directory(root + "/x/y/z"));
    // A file in the way is not replaced, and nothing below it is made.
    testsupport::WriteFile(root + "/file", "");
    CreateDirectoryTree(Engine(root) + "\\file\\below");
    EXPECT_TRUE(std::filesystem::is_regular_file(root + "/file"));
    // An empty path has no folder to make; the call just has to return.
    CreateDirectoryTree("");
}

TEST(FileHelpers, CreateDirectoryTreeOnANameWithoutBackslashMakesJustThatFolder)
{
    const std::string root = testsupport::MakeTempDir("relative");
    const std::string start = GetCurrentDirectoryPath();
    // The bare name resolves against the current directory, so that has to be the temporary folder
    // during the call.
    SetCurrentDirectoryPath(Engine(root));
    CreateDirectoryTree("single");
    SetCurrentDirectoryPath(start);
    EXPECT_TRUE(std::filesystem::is_directory(root + "/single"));
}

TEST(FileHelpers, RemoveFileDeletesAndIgnoresWhatIsMissing)
{
    const std::string root = testsupport::MakeTempDir("remove");
    testsupport::WriteFile(root + "/profile.dat", "x");
    RemoveFile(Engine(root) + "\\profile.dat");
    EXPECT_FALSE(std::filesystem::exists(root + "/profile.dat"));
    // With the file gone, the second removal has to return quietly.
    RemoveFile(Engine(root) + "\\profile.dat");
}

TEST(FileHelpers, SaveFileAtomicallyReplacesOrLogsAndKeepsTheOldFile)
{
    const std::string root = testsupport::MakeTempDir("save");
    testsupport::WriteFile(root + "/orvalesca2.xml", "<config/>");
    // The 6 is the byte count of the new text. It is shorter than the 9 bytes of the old one, so
    // leftovers from a file overwritten in place would show in the comparison.
    ASSERT_TRUE(SaveFileAtomically(Engine(root) + "\\orvalesca2.xml", "<new/>", 6));
    EXPECT_EQ(testsupport::ReadFile(root + "/orvalesca2.xml"), "<new/>");

    // A folder under the target's name can't be replaced by a file, which forces the save to fail.
    std::filesystem::create_directory(root + "/taken");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveFileAtomically(Engine(root) + "\\taken", "x", 1));
    const std::string logged = testing::internal::GetCapturedStderr();
    // The system's own error text follows this prefix and differs between platforms, so the search
    // stops before it.
    EXPECT_NE(logged.find("Error: Could not save file: " + Engine(root) + "\\taken error: "), std::string::npos)
        << logged;
    EXPECT_TRUE(std::filesystem::is_directory(root + "/taken"));
}

TEST(FileHelpers, AFolderThatCannotBeEnteredIsNotPushed)
{
    const std::string root = std::filesystem::canonical(testsupport::MakeTempDir("nopush")).string();
    testsupport::WriteFile(root + "/file", "");
    const std::string start = GetCurrentDirectoryPath();
    SetCurrentDirectoryPath(Engine(root));
    // A file is refused like a missing name, and the current directory stays where it was.
    EXPECT_FALSE(PushDirectory("file"));
    EXPECT_FALSE(PushDirectory("missing"));
    EXPECT_EQ(GetCurrentDirectoryPath(), Engine(root));
    ASSERT_TRUE(PushDirectory(Engine(root)));
    PopDirectory();
    // Nothing was left on the stack by the refused pushes.
    PopDirectory();
    EXPECT_EQ(GetCurrentDirectoryPath(), Engine(root));
    SetCurrentDirectoryPath(start);
}

// A file that exists but cannot be read (a folder in its place, a link that loops; a file
// without read permission is the same to the program) is not taken for a missing one: it is
// logged and nothing is saved over it for the rest of the run.
TEST(FileHelpers, UnreadableFilesAreToldFromMissingOnesAndNotSavedOver)
{
    const std::string dir = testsupport::MakeTempDir("unreadable");
    cMemoryStream bytes;
    EXPECT_EQ(ReadWholeFile(Engine(dir) + "\\missing.xml", bytes), FileReadResult::Missing);
    // A missing parent folder counts as a missing file too, not as an unreadable one.
    EXPECT_EQ(ReadWholeFile(Engine(dir) + "\\no_folder\\missing.xml", bytes), FileReadResult::Missing);
    testsupport::WriteFile(dir + "/whole.xml", "bytes");
    ASSERT_EQ(ReadWholeFile(Engine(dir) + "\\whole.xml", bytes), FileReadResult::Read);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize()), "bytes");

    std::filesystem::create_directories(dir + "/folder.xml");
    testsupport::WriteFile(dir + "/folder.xml/inside", "kept");
    // The link names itself, relative to its own folder, so following it leads nowhere.
    std::filesystem::create_symlink("loop.xml", dir + "/loop.xml");
    for (const char* name : { "folder.xml", "loop.xml" }) {
        SCOPED_TRACE(name);
        const std::string path = Engine(dir) + "\\" + name;
        testing::internal::CaptureStderr();
        EXPECT_EQ(ReadWholeFile(path, bytes), FileReadResult::Unreadable);
        // Comes after the read on purpose: it is the failed read of this path that makes the save
        // refuse it.
        EXPECT_FALSE(SaveFileAtomically(path, "defaults", 8));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("cannot be read"), std::string::npos) << log;
        EXPECT_NE(log.find("Not saved"), std::string::npos) << log;
    }
    EXPECT_EQ(testsupport::ReadFile(dir + "/folder.xml/inside"), "kept");
    // A rename onto a link replaces the link itself, so finding its target unchanged shows that
    // nothing was put in its place.
    EXPECT_EQ(std::filesystem::read_symlink(dir + "/loop.xml"), "loop.xml");
    // Other files are saved as ever.
    EXPECT_TRUE(SaveFileAtomically(Engine(dir) + "\\whole.xml", "new", 3));
    EXPECT_EQ(testsupport::ReadFile(dir + "/whole.xml"), "new");
}
