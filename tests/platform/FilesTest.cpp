/*
 * Checks the Windows-style file layer against a real file system: the tests hand it backslash
 * names and look at the outcome with native paths, through std::filesystem and the test helpers.
 * Engine turns a native path into the form the layer takes, and FindAll with NamesOf turns a
 * search into a list of strings that can be compared at once. Error codes are read straight after
 * the call they belong to, because a later call may overwrite them. The current directory and the
 * environment belong to the whole process, so the tests that change them put them back.
 */
#include "platform/Files.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using testsupport::MakeTempDir;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// The names this layer is given: backslashes.
std::string Engine(const std::string& nativePath)
{
    return FromNativePath(nativePath);
}

// FindFirstFile already delivers the first entry, so it is stored before FindNextFile is asked for
// another. A search that finds nothing gives a null handle, which yields an empty list and is not
// passed to FindClose.
std::vector<FindData> FindAll(const std::string& pattern)
{
    std::vector<FindData> all;
    FindData found;
    FindSearch* search = FindFirstFile(pattern, found);
    if (search == nullptr) {
        return all;
    }
    do {
        all.push_back(found);
    } while (FindNextFile(search, found));
    FindClose(search);
    return all;
}

// The slash after a folder's name lets one string comparison check both the name and the kind of
// an entry.
std::vector<std::string> NamesOf(const std::vector<FindData>& entries)
{
    std::vector<std::string> names;
    for (const FindData& entry : entries) {
        names.push_back(entry.name + (entry.isDirectory ? "/" : ""));
    }
    return names;
}

} // namespace

TEST(Files, CreationModesActAsTheirTableSays)
{
    struct Case {
        FileCreation creation;
        bool exists;
        bool opens;
        std::uint32_t error;
        std::string contentAfter; // "-" when no file is left
    };
    // CREATE_NEW refuses an existing file and leaves "old" in it, CREATE_ALWAYS empties it, and
    // the two OPEN modes keep it. Opening over an existing file is expected to report
    // ERROR_SUCCESS here, not ERROR_ALREADY_EXISTS.
    const Case cases[] = {
        { CREATE_NEW, false, true, ERROR_SUCCESS, "" },
        { CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old" },
        { CREATE_ALWAYS, false, true, ERROR_SUCCESS, "" },
        { CREATE_ALWAYS, true, true, ERROR_SUCCESS, "" },
        { OPEN_ALWAYS, false, true, ERROR_SUCCESS, "" },
        { OPEN_ALWAYS, true, true, ERROR_SUCCESS, "old" },
        { OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "-" },
        { OPEN_EXISTING, true, true, ERROR_SUCCESS, "old" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "creation " << c.creation << " exists " << c.exists);
        // Rows with exists false need a folder without an f.bin from an earlier row: OPEN_EXISTING
        // would otherwise find one and open it.
        const std::string dir = MakeTempDir("modes");
        const std::string path = dir + "/f.bin";
        if (c.exists) {
            WriteFile(path, "old");
        }
        const FileHandle file = CreateFile(Engine(path), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, c.creation);
        EXPECT_EQ(file != INVALID_FILE_HANDLE, c.opens);
        // Compared for successful opens too, so a success has to leave ERROR_SUCCESS behind and
        // not the code of an earlier failure. It is read before CloseHandle gets a chance to
        // change it.
        EXPECT_EQ(GetLastError(), c.error);
        if (file != INVALID_FILE_HANDLE) {
            EXPECT_TRUE(CloseHandle(file));
        }
        // "-" stands for no file at all, while an empty string stands for a file of zero bytes.
        if (c.contentAfter == "-") {
            EXPECT_FALSE(std::filesystem::exists(path));
        } else {
            EXPECT_EQ(ReadFile(path), c.contentAfter);
        }
    }
}

TEST(Files, FailedOpensReportTheDesktopErrorCodes)
{
    const std::string dir = MakeTempDir("errors");
    // The two codes differ by what is absent: the last name in a folder that exists gives
    // ERROR_FILE_NOT_FOUND, a folder on the way gives ERROR_PATH_NOT_FOUND. CREATE_ALWAYS does not
    // make the folder either.
    CreateFile(Engine(dir + "/missing.txt"), GENERIC_READ, 0, OPEN_EXISTING);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    CreateFile(Engine(dir + "/nofolder/missing.txt"), GENERIC_READ, 0, OPEN_EXISTING);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    CreateFile(Engine(dir + "/nofolder/new.txt"), GENERIC_WRITE, 0, CREATE_ALWAYS);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // A folder is not a file, whatever the access.
    EXPECT_EQ(CreateFile(Engine(dir), GENERIC_READ, 0, OPEN_EXISTING), INVALID_FILE_HANDLE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // The same folder gave ERROR_ACCESS_DENIED just above, so this shows that an unknown creation
    // mode is refused before the path is judged.
    EXPECT_EQ(CreateFile(Engine(dir), GENERIC_READ, 0, static_cast<FileCreation>(9)), INVALID_FILE_HANDLE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    // The mapping is called directly, so a full disk need not be produced to check its code.
    EXPECT_EQ(ErrorFromErrno(EACCES), ERROR_ACCESS_DENIED);
    EXPECT_EQ(ErrorFromErrno(ENOSPC), ERROR_DISK_FULL);
    EXPECT_EQ(ErrorFromErrno(EEXIST), ERROR_FILE_EXISTS);
}

TEST(Files, PointerMovesSizeAndEndOfFile)
{
    const std::string path = MakeTempDir("pointer") + "/f.bin";
    const FileHandle file = CreateFile(Engine(path), GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_FILE_HANDLE);
    std::uint32_t moved = 0;
    // The handle as first argument selects the platform's WriteFile; with a path and a string the
    // same name is the test helper. ReadFile is split in the same way.
    ASSERT_TRUE(WriteFile(file, "0123456789", 10, &moved));
    EXPECT_EQ(moved, 10u);
    EXPECT_EQ(GetFileSize(file), 10u);

    // Three back from the end of 10 bytes is 7, and two on from there is 9.
    EXPECT_EQ(SetFilePointer(file, -3, FILE_END), 7u);
    EXPECT_EQ(SetFilePointer(file, 2, FILE_CURRENT), 9u);
    // A move before the start is refused and leaves the pointer.
    EXPECT_EQ(SetFilePointer(file, -1, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(SetFilePointer(file, -20, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    // A move by zero reads the pointer without changing it. It is still 9, so neither refused
    // move, the second of which would have led to -11, had an effect.
    EXPECT_EQ(SetFilePointer(file, 0, FILE_CURRENT), 9u);

    char buffer[16] = {};
    // From 9 only one of the 10 bytes is left, so a request for 16 succeeds with a count of 1. The
    // next read, at the end, succeeds as well with a count of 0: the end of the file shows in the
    // count, not as a failure.
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &moved));
    EXPECT_EQ(moved, 1u);
    EXPECT_EQ(buffer[0], '9');
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &moved));
    EXPECT_EQ(moved, 0u);

    EXPECT_EQ(SetFilePointer(file, 4, FILE_BEGIN), 4u);
    // The file ends where the pointer stands, so the bytes from offset 4 on are dropped.
    ASSERT_TRUE(SetEndOfFile(file));
    EXPECT_EQ(GetFileSize(file), 4u);
    // Past the end is allowed, and ending the file there extends it.
    EXPECT_EQ(SetFilePointer(file, 6, FILE_BEGIN), 6u);
    ASSERT_TRUE(SetEndOfFile(file));
    EXPECT_EQ(GetFileSize(file), 6u);
    EXPECT_TRUE(CloseHandle(file));
    // The two bytes added by the extension are zeros, not the '4' and '5' that were cut off. The
    // length is given because a string built from the literal alone would stop at the first zero.
    EXPECT_EQ(ReadFile(path), std::string("0123\0\0", 6));
}

TEST(Files, TransfersOnAReadOnlyOrClosedHandleFail)
{
    const std::string path = MakeTempDir("readonly") + "/f.bin";
    WriteFile(path, "abc");
    const FileHandle file = CreateFile(Engine(path), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_FILE_HANDLE);
    // Starts at a value no one-byte write gives, so the 0 below proves that the failing call reset
    // the count.
    std::uint32_t written = 99;
    EXPECT_FALSE(WriteFile(file, "x", 1, &written));
    EXPECT_EQ(written, 0u);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(ReadFile(path), "abc");

    char c = 0;
    EXPECT_FALSE(ReadFile(INVALID_FILE_HANDLE, &c, 1, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Files, BackslashNamesBecomeNativePaths)
{
    // Runs of separators shrink to one in either spelling, and a separator at the end stays.
    EXPECT_EQ(ToNativePath("data\\gui\\\\main.xml"), "data/gui/main.xml");
    EXPECT_EQ(ToNativePath("\\tmp\\\\\\x"), "/tmp/x");
    EXPECT_EQ(ToNativePath("a//b/"), "a/b/");
    EXPECT_EQ(FromNativePath("/home/user/x"), "\\home\\user\\x");

    const std::string dir = MakeTempDir("names");
    // The sub folder is not made here; the test relies on the helper to create it.
    WriteFile(dir + "/sub/file.txt", "hello");
    const FileHandle file = CreateFile(Engine(dir) + "\\sub\\\\file.txt", GENERIC_READ, 0, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_FILE_HANDLE);
    CloseHandle(file);
}

TEST(Files, SearchListsEntriesInByteOrderWithoutDotsOrLinkedFolders)
{
    const std::string dir = MakeTempDir("search");
    // The names are picked so that byte order differs from a dictionary's: '.' is 0x2E, 'B' 0x42,
    // '_' 0x5F, 'a' 0x61, and the last name starts with 0xC3. Comparing bytes as signed values
    // would put that one first.
    for (const char* name : { "b.tga", "B.tga", "a", "_x", "\xC3\xA9.txt", ".hidden" }) {
        WriteFile(dir + "/" + name, "");
    }
    std::filesystem::create_directory(dir + "/sub");
    // A link to a folder and a link to nothing are left out of the listing, while a link to a file
    // is listed like a file.
    std::filesystem::create_directory_symlink(dir + "/sub", dir + "/linkdir");
    std::filesystem::create_symlink(dir + "/a", dir + "/linkfile");
    std::filesystem::create_symlink(dir + "/gone", dir + "/dangling");

    const std::vector<std::string> expected { ".hidden", "B.tga", "_x", "a", "b.tga", "linkfile", "sub/",
        "\xC3\xA9.txt" };
    // "*.*" also has to match names without a dot, such as "a" and "sub", and so gives the same
    // list as "*".
    EXPECT_EQ(NamesOf(FindAll(Engine(dir) + "\\*.*")), expected);
    EXPECT_EQ(NamesOf(FindAll(Engine(dir) + "\\*")), expected);
    EXPECT_EQ(NamesOf(FindAll(Engine(dir) + "\\*.tga")), (std::vector<std::string> { "B.tga", "b.tga" }));
}

TEST(Files, SearchOfABarePathTestsThatEntry)
{
    const std::string dir = MakeTempDir("bare");
    WriteFile(dir + "/file.txt", "");
    std::filesystem::create_directory(dir + "/folder");

    EXPECT_EQ(NamesOf(FindAll(Engine(dir) + "\\file.txt")), std::vector<std::string> { "file.txt" });
    EXPECT_EQ(NamesOf(FindAll(Engine(dir) + "\\folder")), std::vector<std::string> { "folder/" });
    // A backslash at the end changes nothing: the entry is still the folder itself and not its
    // contents.
    EXPECT_EQ(NamesOf(FindAll(Engine(dir) + "\\folder\\")), std::vector<std::string> { "folder/" });

    FindData found;
    EXPECT_EQ(FindFirstFile(Engine(dir) + "\\missing", found), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFile(Engine(dir) + "\\missing\\*.*", found), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // The folder exists but is empty. As no dot entries are listed, a wildcard search in it finds
    // nothing and counts as a file not found.
    EXPECT_EQ(FindFirstFile(Engine(dir) + "\\folder\\*.*", found), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(Files, FoldersCurrentDirectoryAndDeletion)
{
    const std::string dir = MakeTempDir("folders");
    // Kept so that the end of the test can go back; relative paths used by later tests in this
    // process would otherwise resolve inside the temporary folder.
    const std::string before = GetCurrentDirectory();

    EXPECT_TRUE(CreateDirectory(Engine(dir) + "\\new"));
    EXPECT_FALSE(CreateDirectory(Engine(dir) + "\\new"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // One call makes one level: "a" is absent, so "a\b" fails and does not create "a" on the way.
    EXPECT_FALSE(CreateDirectory(Engine(dir) + "\\a\\b"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    ASSERT_TRUE(SetCurrentDirectory(Engine(dir) + "\\new"));
    // The system reports the directory with links resolved, and the temporary folder may be
    // reached through one, hence the canonical form.
    EXPECT_EQ(GetCurrentDirectory(), Engine(std::filesystem::canonical(dir).string()) + "\\new");
    // Written by the helper and deleted through the platform layer by the same relative name,
    // which works only if the process's own directory has moved.
    WriteFile("relative.txt", "x");
    EXPECT_TRUE(DeleteFile("relative.txt"));
    EXPECT_FALSE(DeleteFile("relative.txt"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(SetCurrentDirectory("missing"));
    ASSERT_TRUE(SetCurrentDirectory(before));
    EXPECT_EQ(GetCurrentDirectory(), before);
}

TEST(Files, ExecutableAndApplicationDataFolders)
{
    const std::string exe = GetModuleFileName();
    EXPECT_EQ(exe.front(), '\\');
    // Holds only while the test executable is called platform_tests.
    EXPECT_EQ(exe.substr(exe.find_last_of('\\') + 1), "platform_tests");

    // XDG_DATA_HOME has to be set by the test environment before this test runs, as a string
    // cannot be built from a null pointer.
    const std::string xdg = std::getenv("XDG_DATA_HOME");
    EXPECT_EQ(GetAppDataFolder(), Engine(xdg));
    // Without the variable the folder falls back to .local/share below HOME.
    unsetenv("XDG_DATA_HOME");
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(GetAppDataFolder(), "\\home\\player\\.local\\share");
    // A relative folder would name another place once start-up enters the executable's folder,
    // so the player's files would be read from one folder and saved to another.
    setenv("XDG_DATA_HOME", "relative/share", 1);
    EXPECT_EQ(GetAppDataFolder(), "\\home\\player\\.local\\share");
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
}

TEST(Files, AtomicSaveReplacesTheWholeFileAndLeavesNoTemporary)
{
    const std::string dir = MakeTempDir("atomic");
    const std::string path = dir + "/config.xml";
    WriteFile(path, "old content that is longer");
    // Owner-only permissions make the later check meaningful: a replacement created with default
    // permissions would usually be readable by others.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    ASSERT_TRUE(SaveFileAtomically(Engine(path), "new", 3));
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(std::filesystem::status(path).permissions(),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(SaveFileAtomically(Engine(dir) + "\\fresh.xml", "", 0));
    EXPECT_EQ(ReadFile(dir + "/fresh.xml"), "");
    // Exactly config.xml and fresh.xml; a temporary left behind would be a third entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);
}

TEST(Files, FailedAtomicSaveKeepsWhatWasThere)
{
    const std::string dir = MakeTempDir("atomicfail");
    EXPECT_FALSE(SaveFileAtomically(Engine(dir) + "\\missing\\config.xml", "x", 1));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    // A folder in the target's place cannot be replaced by a file.
    std::filesystem::create_directory(dir + "/taken");
    WriteFile(dir + "/taken/inside.txt", "kept");
    EXPECT_FALSE(SaveFileAtomically(Engine(dir) + "\\taken", "x", 1));
    EXPECT_EQ(ReadFile(dir + "/taken/inside.txt"), "kept");
    // The refused replacement must clean up after itself, so "taken" is the one entry left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

// A link the player made (to keep the file on another disk, or under version control) stays
// a link, and the file it names receives the save, however the link is spelled.
TEST(Files, AtomicSaveThroughALinkReplacesTheFileItNames)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* label;
        std::function<std::string(const std::string& dir)> makeLink; // returns the final target
    };
    const Case cases[] = {
        { "absolute link",
            [](const std::string& dir) {
                WriteFile(dir + "/real/config.xml", "old");
                fs::create_symlink(dir + "/real/config.xml", dir + "/config.xml");
                return dir + "/real/config.xml";
            } },
        { "relative link",
            [](const std::string& dir) {
                WriteFile(dir + "/real/config.xml", "old");
                // The text of a relative link counts from the folder that holds the link, not from
                // the current directory.
                fs::create_symlink("real/config.xml", dir + "/config.xml");
                return dir + "/real/config.xml";
            } },
        { "chain of links",
            [](const std::string& dir) {
                WriteFile(dir + "/real/config.xml", "old");
                // The links sit in different folders, so every hop needs its own base:
                // "config.xml" read from middle.xml means real/config.xml. Taken from the outer
                // folder it would name the first link again and go round in a circle.
                fs::create_symlink("config.xml", dir + "/real/middle.xml");
                fs::create_symlink("real/middle.xml", dir + "/config.xml");
                return dir + "/real/config.xml";
            } },
        { "link to a file not made yet",
            [](const std::string& dir) {
                // Only the folder is made, so the link dangles and the save has to create the file
                // it names.
                fs::create_directories(dir + "/real");
                fs::create_symlink(dir + "/real/config.xml", dir + "/config.xml");
                return dir + "/real/config.xml";
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string dir = MakeTempDir("linked");
        const std::string target = c.makeLink(dir);
        ASSERT_TRUE(SaveFileAtomically(Engine(dir) + "\\config.xml", "new", 3));
        EXPECT_TRUE(fs::is_symlink(dir + "/config.xml"));
        EXPECT_EQ(ReadFile(target), "new");
        EXPECT_EQ(ReadFile(dir + "/config.xml"), "new");
        // Searched with subfolders, because a temporary could be left beside the link or beside
        // the target.
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        }
    }
}

// Only a temporary of this program's own naming whose process has ended goes: one of a
// running process may be in the middle of its save.
TEST(Files, StaleTemporariesOfEndedProcessesAreRemoved)
{
    const pid_t ended = testsupport::EndedProcessId();
    const std::string dead = std::to_string(ended);
    const std::string alive = std::to_string(getpid());

    const std::string dir = MakeTempDir("stale");
    // The form that goes is a target name, the id of an ended process, a number and ".tmp", joined
    // by dots.
    const std::vector<std::string> removed = { "config.xml." + dead + ".0.tmp", "profiles.pmf." + dead + ".17.tmp" };
    // Each name misses the form in one way: a live process, no id, a letter before the id, no
    // number, no target name, something after ".tmp", and no temporary at all.
    const std::vector<std::string> kept
        = { "config.xml." + alive + ".3.tmp", "notes.tmp", "config.xml.x" + dead + ".0.tmp",
              "config.xml." + dead + ".tmp", "." + dead + ".0.tmp", "config.xml." + dead + ".0.tmp.bak", "config.xml" };
    for (const std::string& name : removed) {
        WriteFile(dir + "/" + name, "cut short");
    }
    for (const std::string& name : kept) {
        WriteFile(dir + "/" + name, "whole");
    }
    // A folder stays even when its name fits the form.
    std::filesystem::create_directory(dir + "/folder." + dead + ".1.tmp");

    std::vector<std::string> reported = RemoveStaleTemporaries(Engine(dir));
    // Sorted because the order of the report is not part of the check; the names in removed are
    // already in that order.
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, (std::vector<std::string> { Engine(dir + "/" + removed[0]), Engine(dir + "/" + removed[1]) }));
    for (const std::string& name : removed) {
        EXPECT_FALSE(std::filesystem::exists(dir + "/" + name)) << name;
    }
    for (const std::string& name : kept) {
        EXPECT_EQ(ReadFile(dir + "/" + name), "whole") << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/folder." + dead + ".1.tmp"));
    EXPECT_TRUE(RemoveStaleTemporaries(Engine(dir + "/missing")).empty());
}
