#pragma once

#include "engine/core/cSharedPtr.h"
#include "engine/render/IndexBuffer.h"

#include <cstdint>

class IndexBufferHandle
{
public:
    // Format 0 picks the width from the count: 16 bits for 1 to 65535 indices, else 32.
    IndexBufferHandle(std::uint32_t count, std::uint32_t format, std::uint32_t dynamic);
    IndexBufferHandle(const IndexBufferHandle& other);
    IndexBufferHandle& operator=(const IndexBufferHandle&) = delete;
    virtual ~IndexBufferHandle() = default;

    // Remembers the pointer and the clamped range of the lock.
    void* Lock(std::uint32_t first, std::uint32_t count);
    void Unlock();
    // Writes `count` indices of `sourceWidth` bytes (2 or 4) at `first`, growing the buffer
    // to hold them; a count of 0 means up to the buffer's end.
    void Write(std::uint32_t first, std::uint32_t count, std::uint32_t sourceWidth, const void* source);
    void CopyFrom(std::uint32_t first, std::uint32_t count, const IndexBufferHandle& source);

    IndexBuffer* Get() const { return m_buffer.Get(); }
    IndexBuffer* operator->() const { return m_buffer.Get(); }
    void* GetLockedPointer() const { return m_locked; }
    std::uint32_t GetLockedFirst() const { return m_locked_first; }
    std::uint32_t GetLockedCount() const { return m_locked_count; }

private:
    cSharedPtr<IndexBuffer> m_buffer;
    void* m_locked { nullptr };
    std::uint32_t m_locked_first { 0 };
    std::uint32_t m_locked_count { 0 };
};
