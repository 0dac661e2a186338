/*
 * Puts the stream interface over a shared file object, passing each call to the platform layer. An
 * empty holder is the one sign of a failed open, and each method tests it before using the handle.
 */
#include "engine/core/cFileStream.h"

cFileStream::cFileStream(const std::string& path, std::int32_t mode, std::int32_t access, std::int32_t share)
{
    auto* file = new cWin32File(path, mode, access, share);
    // Only an open file reaches the holder; a failed one is deleted here.
    if (file->IsOpen()) {
        m_file.Reset(file);
    } else {
        delete file;
    }
}

std::uint32_t cFileStream::GetSize()
{
    if (m_file.IsEmpty()) {
        return 0;
    }
    const std::uint32_t size = platform::GetFileSize(m_file->GetHandle());
    // 0xFFFFFFFF is the platform's failure value, reported as 0 like an empty file.
    return size == 0xFFFFFFFF ? 0 : size;
}

bool cFileStream::SetSize(std::uint32_t size)
{
    if (m_file.IsEmpty()) {
        return false;
    }
    const platform::FileHandle handle = m_file->GetHandle();
    // SetEndOfFile cuts at the current pointer, so a failed move must stop here or the file would
    // end at the old position.
    if (platform::SetFilePointer(handle, static_cast<std::int32_t>(size), platform::FILE_BEGIN) != size) {
        return false;
    }
    return platform::SetEndOfFile(handle);
}

std::uint32_t cFileStream::Read(void* buffer, std::uint32_t bytes)
{
    std::uint32_t read = 0;
    // A failed read gives 0, the same as the end of the file.
    if (m_file.IsEmpty() || !m_file->Read(buffer, bytes, &read)) {
        return 0;
    }
    return read;
}

std::uint32_t cFileStream::ReadAt(std::uint32_t position, void* buffer, std::uint32_t bytes)
{
    std::uint32_t read = 0;
    if (m_file.IsEmpty() || !platform::ReadFileAt(m_file->GetHandle(), position, buffer, bytes, &read)) {
        return 0;
    }
    return read;
}

std::uint32_t cFileStream::Write(const void* buffer, std::uint32_t bytes)
{
    std::uint32_t written = 0;
    if (m_file.IsEmpty() || !m_file->Write(buffer, bytes, &written)) {
        return 0;
    }
    return written;
}

std::uint32_t cFileStream::Seek(std::int32_t offset, std::int32_t origin)
{
    if (m_file.IsEmpty()) {
        return 0;
    }
    platform::MoveMethod method = platform::FILE_END;
    if (origin == SEEK_FROM_START) {
        method = platform::FILE_BEGIN;
    } else if (origin == SEEK_FROM_CURRENT) {
        method = platform::FILE_CURRENT;
    }
    // Returns the new position: in a 100-byte file, -10 from the end gives 90.
    return platform::SetFilePointer(m_file->GetHandle(), offset, method);
}
