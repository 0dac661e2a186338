/*
 * Wraps the platform's file calls with logging, a stack of current directories and a process-wide
 * set of protected files. A read that fails for a reason other than a missing file adds its path
 * to that set, and every save made through SaveFileAtomically here checks the set before it
 * touches the disk. Copies of damaged files go through the same save, so they obey the same check.
 */
#include "engine/core/FileHelpers.h"

#include "engine/core/DirectoryListing.h"
#include "engine/core/PathInfo.h"
#include "engine/core/StringUtils.h"
#include "engine/core/cLog.h"
#include "engine/core/cMemoryStream.h"
#include "platform/Files.h"

#include <cstdint>
#include <set>
#include <vector>

namespace {

std::vector<std::string>& DirectoryStack()
{
    static std::vector<std::string> s_stack;
    return s_stack;
}

bool FolderExists(const std::string& path)
{
    // The path is used as a search pattern, so an existing folder comes back as one folder entry.
    return !DirectoryListing(path).GetFolders().empty();
}

bool FileExists(const std::string& path)
{
    return !DirectoryListing(path).GetFiles().empty();
}

// Enough for a player's mistakes to pile up without ever filling the folder.
constexpr int MaxDamagedCopies { 20 };

// Kept by their native spelling, so that "a\\b" and "a\b" are one file.
std::set<std::string>& ProtectedFiles()
{
    static std::set<std::string> s_files;
    return s_files;
}

bool IsMissing(std::uint32_t error)
{
    // Only these two codes mean there is nothing to lose; any other error is treated as an
    // existing file and protects it.
    return error == platform::ERROR_FILE_NOT_FOUND || error == platform::ERROR_PATH_NOT_FOUND;
}

FileReadResult Unreadable(const std::string& path, std::uint32_t error)
{
    LOG_ERROR("File %s exists but cannot be read (error %x): it is left as it is, and nothing is saved over it "
              "until the next start",
        path.c_str(), error);
    ProtectFile(path);
    return FileReadResult::Unreadable;
}

} // namespace

void SetCurrentDirectoryPath(const std::string& path)
{
    platform::SetCurrentDirectory(path);
}

const std::string& GetCurrentDirectoryPath()
{
    static std::string s_current;
    // The reference stays valid for the whole run, but the text behind it changes with each call.
    s_current = platform::GetCurrentDirectory();
    return s_current;
}

bool PushDirectory(const std::string& path)
{
    // Taken as a copy before the change, since afterwards the old directory could no longer be
    // asked for.
    const std::string current = GetCurrentDirectoryPath();
    if (!platform::SetCurrentDirectory(path)) {
        return false;
    }
    DirectoryStack().push_back(current);
    return true;
}

void PopDirectory()
{
    std::vector<std::string>& stack = DirectoryStack();
    if (stack.empty()) {
        return;
    }
    platform::SetCurrentDirectory(stack.back());
    stack.pop_back();
}

void CreateDirectoryTree(const std::string& path)
{
    if (path.empty() || FolderExists(path)) {
        return;
    }
    const PathInfo info(path);
    // Parents are made first: for a\b\c with only a present, the call for a\b runs before c is
    // created. An existing parent ends the recursion.
    if (!info.directory.empty() && !FolderExists(info.directory)) {
        CreateDirectoryTree(info.directory);
    }
    platform::CreateDirectory(path);
}

void RemoveFile(const std::string& path)
{
    platform::DeleteFile(path);
}

FileReadResult ReadWholeFile(const std::string& path, cMemoryStream& out)
{
    // Emptied before the open, so a missing file leaves no earlier content in the stream.
    out.SetSize(0);
    const platform::FileHandle file
        = platform::CreateFile(path, platform::GENERIC_READ, platform::FILE_SHARE_READ, platform::OPEN_EXISTING);
    if (file == platform::INVALID_FILE_HANDLE) {
        const std::uint32_t error = platform::GetLastError();
        return IsMissing(error) ? FileReadResult::Missing : Unreadable(path, error);
    }
    const std::uint32_t size = platform::GetFileSize(file);
    std::uint32_t read = 0;
    // GetFileSize reports failure with this value, so it must not be used as a length.
    bool whole = size != 0xFFFFFFFF;
    if (whole) {
        out.SetSizeForOverwrite(size);
        whole = platform::ReadFile(file, out.GetData(), size, &read) && read == size;
        // Trimmed to the bytes that arrived; a short read still counts as unreadable.
        out.SetSize(read);
    }
    // Fetched before the handle is closed, because closing may replace the last error.
    const std::uint32_t error = platform::GetLastError();
    platform::CloseHandle(file);
    out.Seek(0, SEEK_FROM_START);
    return whole ? FileReadResult::Read : Unreadable(path, error);
}

void ProtectFile(const std::string& path)
{
    ProtectedFiles().insert(platform::ToNativePath(path));
}

std::string KeepDamagedFile(const std::string& path, cMemoryStream& bytes, const char* what)
{
    std::string aside = path + ".damaged";
    // The names tried run from .damaged through .damaged2 to .damaged20. If all 20 exist, the loop
    // ends with .damaged20 still chosen.
    for (int copy = 2; FileExists(aside) && copy <= MaxDamagedCopies; ++copy) {
        aside = path + ".damaged" + ToString<int>(copy);
    }
    // With every name taken the last one is overwritten: the newest damage is the likeliest
    // to be asked about.
    if (!SaveFileAtomically(aside, bytes.GetData(), bytes.GetSize())) {
        LOG_ERROR("File %s is damaged (%s) and could not be kept aside", path.c_str(), what);
        return {};
    }
    LOG_WARNING("File %s is damaged (%s); kept as %s, starting from defaults", path.c_str(), what, aside.c_str());
    return aside;
}

void RemoveStaleTemporaries(const std::string& folder)
{
    // The platform call does the removing and returns the names, which are only logged here.
    for (const std::string& removed : platform::RemoveStaleTemporaries(folder)) {
        LOG_WARNING("Removed %s, left by a save that was cut short", removed.c_str());
    }
}

bool SaveFileAtomically(const std::string& path, const void* data, std::size_t size)
{
    // The lookup uses the same native spelling as ProtectFile, so either form of separator finds
    // the entry.
    if (ProtectedFiles().contains(platform::ToNativePath(path))) {
        LOG_ERROR("Not saved: %s could not be read at start, and what it holds must not be replaced", path.c_str());
        return false;
    }
    if (!platform::SaveFileAtomically(path, data, size)) {
        // Read before logging, which could itself change the last error.
        const std::uint32_t error = platform::GetLastError();
        LOG_ERROR("Could not save file: %s error: %x", path.c_str(), error);
        return false;
    }
    return true;
}
