#include "engine/core/FileHelpers.h"

#include "platform/Files.h"
#include "tests/support/TestEnvironment.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

std::string Engine(const std::string& nativePath)
{
    return platform::FromNativePath(nativePath);
}

} // namespace

TEST(FileHelpers, DirectoryStackRestoresEachPreviousDirectory)
{
    const std::string root = std::filesystem::canonical(testsupport::MakeTempDir("stack")).string();
    std::filesystem::create_directories(root + "/data/inner");
    const std::string start = GetCurrentDirectoryPath();

    SetCurrentDirectoryPath(Engine(root));
    EXPECT_EQ(GetCurrentDirectoryPath(), Engine(root));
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
    std::filesystem::create_directory(root + "/a");

    CreateDirectoryTree(Engine(root) + "\\a\\b\\c");
    EXPECT_TRUE(std::filesystem::is_directory(root + "/a/b/c"));
    testsupport::WriteFile(root + "/a/b/c/keep.txt", "kept");
    CreateDirectoryTree(Engine(root) + "\\a\\b\\c");
    EXPECT_EQ(testsupport::ReadFile(root + "/a/b/c/keep.txt"), "kept");

    CreateDirectoryTree(Engine(root) + "\\x\\\\y\\z");
    EXPECT_TRUE(std::filesystem::is_directory(root + "/x/y/z"));
    // A file in the way is not replaced, and nothing below it is made.
    testsupport::WriteFile(root + "/file", "");
    CreateDirectoryTree(Engine(root) + "\\file\\below");
    EXPECT_TRUE(std::filesystem::is_regular_file(root + "/file"));
    CreateDirectoryTree("");
}

TEST(FileHelpers, CreateDirectoryTreeOnANameWithoutBackslashMakesJustThatFolder)
{
    const std::string root = testsupport::MakeTempDir("relative");
    const std::string start = GetCurrentDirectoryPath();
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
    RemoveFile(Engine(root) + "\\profile.dat");
}

TEST(FileHelpers, SaveFileAtomicallyReplacesOrLogsAndKeepsTheOldFile)
{
    const std::string root = testsupport::MakeTempDir("save");
    testsupport::WriteFile(root + "/orvalesca2.xml", "<config/>");
    ASSERT_TRUE(SaveFileAtomically(Engine(root) + "\\orvalesca2.xml", "<new/>", 6));
    EXPECT_EQ(testsupport::ReadFile(root + "/orvalesca2.xml"), "<new/>");

    std::filesystem::create_directory(root + "/taken");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveFileAtomically(Engine(root) + "\\taken", "x", 1));
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("Error: Could not save file: " + Engine(root) + "\\taken error: "), std::string::npos)
        << logged;
    EXPECT_TRUE(std::filesystem::is_directory(root + "/taken"));
}
