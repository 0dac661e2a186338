#pragma once

#include "engine/core/cSharedPtr.h"
#include "engine/core/cStream.h"
#include "engine/core/cWin32File.h"

#include <cstdint>
#include <string>

// A stream over a file; the position is the file's own pointer. Copies share the file, which
// closes with the last of them. A stream whose file could not be opened (the failure is
// logged) has size 0, reads and writes nothing, seeks to 0 and refuses SetSize.
class cFileStream final : public cStream
{
public:
    // The arguments are those of cWin32File (FileOpenMode, FileAccessBits, FileShareBits).
    cFileStream(const std::string& path, std::int32_t mode, std::int32_t access, std::int32_t share);

    bool IsOpen() const { return !m_file.IsEmpty(); }

    std::uint32_t GetSize() override;
    // Moves the pointer to `size` and ends the file there; writers that rewrite a file call
    // SetSize(0) first.
    bool SetSize(std::uint32_t size) override;
    std::uint32_t Read(void* buffer, std::uint32_t bytes) override;
    std::uint32_t Write(const void* buffer, std::uint32_t bytes) override;
    // Origins other than start and current count from the end. A move before the start is
    // refused with 0xFFFFFFFF and leaves the position.
    std::uint32_t Seek(std::int32_t offset, std::int32_t origin) override;
    // Leaves the file pointer alone; safe to call from several threads at once.
    std::uint32_t ReadAt(std::uint32_t position, void* buffer, std::uint32_t bytes) override;

private:
    cSharedPtr<cWin32File> m_file;
};
