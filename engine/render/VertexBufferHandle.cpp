/*
 * Gives each handle a buffer of its own, either empty with room reserved or filled with a copy of
 * another handle's vertices.
 */
#include "engine/render/VertexBufferHandle.h"

#include "engine/render/VertexBuffer_D3D7.h"

#include <cstring>

VertexBufferHandle::VertexBufferHandle(std::uint32_t count, std::uint32_t dynamic)
    : m_buffer(new VertexBuffer_D3D7(dynamic))
{
    m_buffer->Reserve(count);
}

VertexBufferHandle::VertexBufferHandle(const VertexBufferHandle& other)
    : m_buffer(new VertexBuffer_D3D7(other.m_buffer->IsDynamic()))
{
    const VertexBuffer& source = *other.m_buffer;
    m_buffer->Reserve(source.GetCapacity());
    if (m_buffer->GetVertexSize() == source.GetVertexSize()) {
        // Reserve leaves the count at 0, and a lock fills storage only up to the count, so the
        // resize has to come first.
        if (m_buffer->GetVertexCount() < source.GetVertexCount())
            m_buffer->Resize(source.GetVertexCount());
        if (source.GetVertexCount() > 0)
            std::memcpy(m_buffer->Lock(0, source.GetVertexCount()), source.Read(0),
                static_cast<std::size_t>(source.GetVertexCount()) * source.GetVertexSize());
    }
}
