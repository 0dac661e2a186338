/*
 * Gives callers an index buffer that they can fill from 16-bit or 32-bit indices. Write grows the
 * buffer, locks the range and converts each index to the buffer's element size; CopyFrom feeds it
 * from another handle's locked data. Copying a handle makes a separate buffer with the same
 * contents.
 */
#include "engine/render/IndexBufferHandle.h"

#include "engine/render/IndexBuffer_D3D7.h"
#include "engine/render/Vertex.h"

#include <cstring>

namespace {

// An explicit format wins. A count of 0 says nothing about the final size, so it gets the wide
// format, as does 65536.
std::uint32_t ChooseFormat(std::uint32_t count, std::uint32_t format)
{
    if (format != INDEX_FORMAT_AUTO)
        return format;
    return (count >= 1 && count <= 65535) ? INDEX_FORMAT_16 : INDEX_FORMAT_32;
}

} // namespace

IndexBufferHandle::IndexBufferHandle(std::uint32_t count, std::uint32_t format, std::uint32_t dynamic)
    : m_buffer(new IndexBuffer_D3D7(dynamic, ChooseFormat(count, format)))
{
    // Only makes room: the index count stays 0, so Lock returns null until Resize or Write raises
    // it.
    m_buffer->Reserve(count);
}

IndexBufferHandle::IndexBufferHandle(const IndexBufferHandle& other)
    : m_buffer(new IndexBuffer_D3D7(other.m_buffer->IsDynamic(), other.m_buffer->GetFormat()))
{
    m_buffer->Reserve(other.m_buffer->GetCapacity());
    m_buffer->Resize(other.m_buffer->GetIndexCount());
    // Count 0 copies everything; an empty source fails to lock and nothing is written.
    CopyFrom(0, 0, other);
}

void* IndexBufferHandle::Lock(std::uint32_t first, std::uint32_t count)
{
    // The buffer's Lock takes count by reference and clamps it, so the value stored below is the
    // clamped one.
    m_locked = m_buffer->Lock(first, count);
    m_locked_first = first;
    m_locked_count = count;
    return m_locked;
}

void IndexBufferHandle::Unlock()
{
    m_locked = nullptr;
    m_buffer->Unlock();
}

void IndexBufferHandle::Write(std::uint32_t first, std::uint32_t count, std::uint32_t sourceWidth, const void* source)
{
    if (count == 0) {
        const std::uint32_t size = m_buffer->GetIndexCount();
        // Starting at or past the end leaves nothing to write.
        count = size > first ? size - first : 0;
    }
    if (count == 0 || (sourceWidth != 2 && sourceWidth != 4))
        return;
    if (m_buffer->GetIndexCount() < first + count)
        m_buffer->Resize(first + count);
    std::uint32_t locked = count;
    auto* out = static_cast<std::uint8_t*>(m_buffer->Lock(first, locked));
    if (!out)
        return;
    const std::uint32_t elementSize = m_buffer->GetElementSize();
    const auto* in = static_cast<const std::uint8_t*>(source);
    if (sourceWidth == elementSize) {
        std::memcpy(out, in, std::size_t(locked) * elementSize);
        m_buffer->Unlock();
        return;
    }
    for (std::uint32_t i = 0; i < locked; ++i) {
        std::uint32_t value = 0;
        if (sourceWidth == 2) {
            std::uint16_t v16;
            std::memcpy(&v16, in + 2 * i, 2);
            value = v16;
        } else {
            std::memcpy(&value, in + 4 * i, 4);
        }
        if (elementSize == 2) {
            // Only the low 16 bits survive: 65537 becomes 1.
            const auto narrow = static_cast<std::uint16_t>(value & 0xFFFF);
            std::memcpy(out + 2 * i, &narrow, 2);
        } else {
            std::memcpy(out + 4 * i, &value, 4);
        }
    }
    m_buffer->Unlock();
}

void IndexBufferHandle::CopyFrom(std::uint32_t first, std::uint32_t count, const IndexBufferHandle& source)
{
    std::uint32_t locked = count;
    // Both buffers use the same position, first.
    if (const void* data = source.m_buffer->Lock(first, locked))
        Write(first, locked, source.m_buffer->GetElementSize(), data);
    source.m_buffer->Unlock();
}
