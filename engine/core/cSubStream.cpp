#include "engine/core/cSubStream.h"

#include <algorithm>

cSubStream::cSubStream(cStream* parent, std::uint32_t offset, std::uint32_t size)
    : m_parent(parent)
    , m_offset(offset)
    , m_size(size)
{}

std::uint32_t cSubStream::Read(void* buffer, std::uint32_t bytes)
{
    const std::uint32_t read = ReadAt(m_position, buffer, bytes);
    m_position += read;
    return read;
}

std::uint32_t cSubStream::ReadAt(std::uint32_t position, void* buffer, std::uint32_t bytes)
{
    if (position >= m_size) {
        return 0;
    }
    const std::uint32_t count = std::min(bytes, m_size - position);
    // A window that reaches past what 32-bit positions can name (a damaged pack) reads nothing
    // there; one past its parent's end gets whatever of it the parent still has.
    if (std::uint64_t { m_offset } + position + count > 0xFFFFFFFFu) {
        return 0;
    }
    return m_parent->ReadAt(m_offset + position, buffer, count);
}

std::uint32_t cSubStream::Seek(std::int32_t offset, std::int32_t origin)
{
    m_position = ClampedSeek(m_position, m_size, offset, origin);
    return m_position;
}
