/*
 * Opens a file for the lifetime of an object and moves bytes through its handle. The constructor
 * turns the engine's mode, access and share integers into the platform's values and makes the one
 * attempt to open; Read and Write use the resulting handle, and the destructor closes it. A failed
 * open shows in the log and through IsOpen, so callers check that before a transfer.
 */
#include "engine/core/cWin32File.h"

#include "engine/core/cLog.h"

namespace {

platform::FileCreation CreationOf(std::int32_t mode)
{
    switch (mode) {
    case FILE_CREATE_ALWAYS:
        return platform::CREATE_ALWAYS;
    case FILE_CREATE_NEW:
        return platform::CREATE_NEW;
    case FILE_OPEN_ALWAYS:
        return platform::OPEN_ALWAYS;
    default:
        return platform::OPEN_EXISTING;
    }
}

// The bits are tested one by one, so they combine: 6 holds the bits 2 and 4 and gives GENERIC_READ
// | GENERIC_WRITE. Unknown bits are dropped.
std::uint32_t AccessOf(std::int32_t access)
{
    std::uint32_t result = 0;
    if (access & FILE_ACCESS_EXECUTE) {
        result |= platform::GENERIC_EXECUTE;
    }
    if (access & FILE_ACCESS_READ) {
        result |= platform::GENERIC_READ;
    }
    if (access & FILE_ACCESS_WRITE) {
        result |= platform::GENERIC_WRITE;
    }
    return result;
}

std::uint32_t ShareOf(std::int32_t share)
{
    std::uint32_t result = 0;
    if (share & FILE_SHARED_DELETE) {
        result |= platform::FILE_SHARE_DELETE;
    }
    if (share & FILE_SHARED_READ) {
        result |= platform::FILE_SHARE_READ;
    }
    if (share & FILE_SHARED_WRITE) {
        result |= platform::FILE_SHARE_WRITE;
    }
    return result;
}

} // namespace

cWin32File::cWin32File(const std::string& path, std::int32_t mode, std::int32_t access, std::int32_t share)
    : m_handle(platform::CreateFile(path, AccessOf(access), ShareOf(share), CreationOf(mode)))
{
    if (m_handle == platform::INVALID_FILE_HANDLE) {
        // Fetched before logging, since a later system call may overwrite the code.
        const std::uint32_t error = platform::GetLastError();
        LOG_ERROR("Could not open file: %s error: %x", path.c_str(), error);
    }
}

cWin32File::~cWin32File()
{
    if (m_handle != platform::INVALID_FILE_HANDLE) {
        platform::CloseHandle(m_handle);
    }
}

// The out pointer is written only on success. The count is not compared with bytes, so a caller
// that needs them all must check it.
bool cWin32File::Read(void* buffer, std::uint32_t bytes, std::uint32_t* read)
{
    std::uint32_t count = 0;
    if (!platform::ReadFile(m_handle, buffer, bytes, &count)) {
        return false;
    }
    if (read != nullptr) {
        *read = count;
    }
    return true;
}

bool cWin32File::Write(const void* buffer, std::uint32_t bytes, std::uint32_t* written)
{
    std::uint32_t count = 0;
    if (!platform::WriteFile(m_handle, buffer, bytes, &count)) {
        return false;
    }
    if (written != nullptr) {
        *written = count;
    }
    return true;
}
