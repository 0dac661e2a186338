#include "engine/core/FileHelpers.h"

#include "engine/core/DirectoryListing.h"
#include "engine/core/PathInfo.h"
#include "engine/core/cLog.h"
#include "platform/Files.h"

#include <cstdint>
#include <vector>

namespace {

std::vector<std::string>& DirectoryStack()
{
    static std::vector<std::string> s_stack;
    return s_stack;
}

bool FolderExists(const std::string& path)
{
    return !DirectoryListing(path).GetFolders().empty();
}

} // namespace

void SetCurrentDirectoryPath(const std::string& path)
{
    platform::SetCurrentDirectory(path);
}

const std::string& GetCurrentDirectoryPath()
{
    static std::string s_current;
    s_current = platform::GetCurrentDirectory();
    return s_current;
}

void PushDirectory(const std::string& path)
{
    DirectoryStack().push_back(GetCurrentDirectoryPath());
    platform::SetCurrentDirectory(path);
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
    if (!info.directory.empty() && !FolderExists(info.directory)) {
        CreateDirectoryTree(info.directory);
    }
    platform::CreateDirectory(path);
}

void RemoveFile(const std::string& path)
{
    platform::DeleteFile(path);
}

bool SaveFileAtomically(const std::string& path, const void* data, std::size_t size)
{
    if (!platform::SaveFileAtomically(path, data, size)) {
        const std::uint32_t error = platform::GetLastError();
        LOG_ERROR("Could not save file: %s error: %x", path.c_str(), error);
        return false;
    }
    return true;
}
