#include "engine/core/cSubStream.h"

#include <algorithm>

cSubStream::cSubStream(cStream* parent, std::uint32_t offset, std::uint32_t size)
    : m_parent(parent)
    , m_offset(offset)
    , m_size(size)
{
}

std::uint32_t cSubStream::Read(void* buffer, std::uint32_t bytes)
{
    const std::uint32_t count = std::min(bytes, m_size - m_position);
    if (count == 0) {
        return 0;
    }
    const std::uint32_t start = m_offset + m_position;
    // A window that reaches past its parent's end (a damaged pack) reads nothing there,
    // rather than whatever the parent's clamped seek landed on.
    if (m_parent->Seek(static_cast<std::int32_t>(start), SEEK_FROM_START) != start) {
        return 0;
    }
    const std::uint32_t read = m_parent->Read(buffer, count);
    m_position += read;
    return read;
}

std::uint32_t cSubStream::Seek(std::int32_t offset, std::int32_t origin)
{
    m_position = ClampedSeek(m_position, m_size, offset, origin);
    return m_position;
}
