/*
 * Keeps the indices in a byte vector whose size follows the index count, so Lock can hand out a
 * plain pointer into it. Growing may move the storage, so such a pointer must not be used after
 * Reserve or Resize.
 */
#include "engine/render/IndexBuffer_D3D7.h"

#include "engine/render/RenderSystem_D3D7.h"

IndexBuffer_D3D7::IndexBuffer_D3D7(std::uint32_t dynamic, std::uint32_t format)
    : IndexBuffer(dynamic, format)
{
    // The base chose 4 for the 32-bit format; GetFormat still reports the format asked for.
    m_element_size = 2;
}

IndexBuffer_D3D7::~IndexBuffer_D3D7()
{
    // Otherwise the current pointer would outlive the buffer.
    if (m_current_index_buffer == this)
        m_current_index_buffer = nullptr;
}

void IndexBuffer_D3D7::Reserve(std::uint32_t capacity)
{
    IndexBuffer::Reserve(capacity);
    m_storage.reserve(static_cast<std::size_t>(capacity) * m_element_size);
    // The base may have cut the count, and the bytes must follow.
    if (m_storage.size() > static_cast<std::size_t>(m_index_count) * m_element_size)
        m_storage.resize(static_cast<std::size_t>(m_index_count) * m_element_size);
}

void IndexBuffer_D3D7::Resize(std::uint32_t count)
{
    IndexBuffer::Resize(count);
    m_storage.resize(static_cast<std::size_t>(count) * m_element_size, 0);
}

void* IndexBuffer_D3D7::Lock(std::uint32_t first, std::uint32_t& count)
{
    if (first >= m_index_count)
        return nullptr;
    const std::uint32_t remaining = m_index_count - first;
    count = (count == 0 || count > remaining) ? remaining : count;
    return m_storage.data() + static_cast<std::size_t>(first) * m_element_size;
}

void IndexBuffer_D3D7::MakeCurrent()
{
    m_current_index_buffer = this;
}
