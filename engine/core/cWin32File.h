#pragma once

#include "engine/core/NoCopy.h"
#include "platform/Files.h"

#include <cstdint>
#include <string>

// The three integers every file is opened with (cWin32File, cFileStream).
enum FileOpenMode : std::int32_t {
    FILE_CREATE_ALWAYS = 0,
    FILE_CREATE_NEW = 1,
    FILE_OPEN_ALWAYS = 2,
    FILE_OPEN_EXISTING = 3, // also every other value
};

enum FileAccessBits : std::int32_t {
    FILE_ACCESS_EXECUTE = 1,
    FILE_ACCESS_READ = 2,
    FILE_ACCESS_WRITE = 4,
    FILE_ACCESS_READ_WRITE = 6,
};

// Other processes may still do these while the file is open. Kept for the callers' sake;
// this system's files are not locked against one another.
enum FileShareBits : std::int32_t {
    FILE_SHARED_DELETE = 1,
    FILE_SHARED_READ = 2,
    FILE_SHARED_WRITE = 4,
};

// One open file. A failed open is logged ("Could not open file: <path> error: <code>") and
// leaves the object without a handle.
class cWin32File final : public NoCopy
{
public:
    cWin32File(const std::string& path, std::int32_t mode, std::int32_t access, std::int32_t share);
    virtual ~cWin32File();

    // One transfer each; the count moved goes to the out pointer when one is given.
    bool Read(void* buffer, std::uint32_t bytes, std::uint32_t* read);
    bool Write(const void* buffer, std::uint32_t bytes, std::uint32_t* written);

    platform::FileHandle GetHandle() const { return m_handle; }
    bool IsOpen() const { return m_handle != platform::INVALID_FILE_HANDLE; }

private:
    platform::FileHandle m_handle { platform::INVALID_FILE_HANDLE };
};
