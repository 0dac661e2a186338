/*
 * Keeps a stream's bytes in one owned vector and moves a single position through it. Read, Write,
 * Seek and CopyFrom work at that position, and the rest of the code relies on it never passing the
 * end of the block. Operations that shrink the block therefore pull the position back, and those
 * that need room grow the block before copying into it.
 */
#include "engine/core/cMemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

cMemoryStream::cMemoryStream(cStream& source)
{
    Load(source);
}

cMemoryStream::cMemoryStream(cMemoryStream&& other) noexcept
    : m_data(std::exchange(other.m_data, {}))
    , m_position(std::exchange(other.m_position, 0))
{}

cMemoryStream& cMemoryStream::operator=(cMemoryStream&& other) noexcept
{
    // The content leaves the other stream before it is assigned here, so moving a stream onto
    // itself keeps its bytes and position.
    m_data = std::exchange(other.m_data, {});
    m_position = std::exchange(other.m_position, 0);
    return *this;
}

void cMemoryStream::Load(cStream& source)
{
    const std::uint32_t size = source.GetSize();
    m_data.clear();
    m_data.resize(size);
    m_position = 0;
    source.Seek(0, SEEK_FROM_START);
    // A source that delivers less than its size leaves only what it delivered.
    m_data.resize(source.Read(m_data.data(), size));
}

bool cMemoryStream::SetSize(std::uint32_t size)
{
    m_data.resize(size, 0);
    m_position = std::min(m_position, size);
    return true;
}

void cMemoryStream::SetSizeForOverwrite(std::uint32_t size)
{
    m_data.resize(size);
    m_position = std::min(m_position, size);
}

std::uint32_t cMemoryStream::Read(void* buffer, std::uint32_t bytes)
{
    // The subtraction cannot wrap because the position is at most the size. With size 10 and
    // position 8, a request for 5 bytes yields 2.
    const std::uint32_t count = std::min(bytes, GetSize() - m_position);
    if (count > 0) {
        std::memcpy(buffer, m_data.data() + m_position, count);
    }
    m_position += count;
    return count;
}

std::uint32_t cMemoryStream::Write(const void* buffer, std::uint32_t bytes)
{
    // Caps the write so that position plus bytes still fits in 32 bits; the sums below depend on
    // it.
    bytes = std::min(bytes, std::numeric_limits<std::uint32_t>::max() - m_position);
    if (bytes > GetSize() - m_position) {
        SetSizeForOverwrite(m_position + bytes);
    }
    if (bytes > 0) {
        std::memcpy(m_data.data() + m_position, buffer, bytes);
    }
    m_position += bytes;
    return bytes;
}

std::uint32_t cMemoryStream::Seek(std::int32_t offset, std::int32_t origin)
{
    m_position = ClampedSeek(m_position, GetSize(), offset, origin);
    return m_position;
}

void cMemoryStream::CopyFrom(cStream& source, std::uint32_t bytes)
{
    std::uint32_t count = 0;
    if (bytes == COPY_WHOLE_SOURCE) {
        count = source.GetSize();
        source.Seek(0, SEEK_FROM_START);
    } else {
        count = std::min(bytes, source.GetBytesLeft());
    }
    count = std::min(count, std::numeric_limits<std::uint32_t>::max() - m_position);
    if (count == 0) {
        return;
    }
    // The old size is the floor for the cut after a short read. With size 10, position 8 and 6
    // bytes announced, the block grows to 14; if 3 arrive it is cut to 11, if only 1 arrives it
    // returns to 10 and the old last byte survives.
    const std::uint32_t oldSize = GetSize();
    if (m_position + count > oldSize) {
        m_data.resize(m_position + count);
    }
    const std::uint32_t read = source.Read(m_data.data() + m_position, count);
    // A source that delivers less than it announced leaves no bytes it never wrote.
    if (m_position + read < GetSize()) {
        m_data.resize(std::max(oldSize, m_position + read));
    }
    m_position += read;
}
