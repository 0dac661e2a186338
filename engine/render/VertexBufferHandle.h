#pragma once

#include "engine/core/cSharedPtr.h"
#include "engine/render/VertexBuffer.h"

#include <cstdint>

// The counted holder through which meshes, sprites and text make and fill vertex buffers.
// Copies of the holder's pointer share one buffer; copying the handle copies the vertices.
class VertexBufferHandle
{
public:
    // Room for `count` vertices; the vertex count stays 0 until the buffer is resized.
    VertexBufferHandle(std::uint32_t count, std::uint32_t dynamic);
    VertexBufferHandle(const VertexBufferHandle& other);
    VertexBufferHandle& operator=(const VertexBufferHandle&) = delete;
    virtual ~VertexBufferHandle() = default;

    void* Lock(std::uint32_t first, std::uint32_t count) { return m_buffer->Lock(first, count); }
    void Unlock() { m_buffer->Unlock(); }
    const void* Read(std::uint32_t first) const { return m_buffer->Read(first); }
    const void* Read(std::uint32_t first, std::uint32_t count) const { return m_buffer->Read(first, count); }

    VertexBuffer* Get() const { return m_buffer.Get(); }
    VertexBuffer* operator->() const { return m_buffer.Get(); }

private:
    cSharedPtr<VertexBuffer> m_buffer;
};
