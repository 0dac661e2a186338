#pragma once

#include "engine/core/StringUtils.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

// Origins of cStream::Seek.
enum SeekOrigin : std::int32_t {
    SEEK_FROM_START = 0,
    SEEK_FROM_CURRENT = 1,
    SEEK_FROM_END = 2,
};

// Passed as the byte count of CopyFrom: the whole source, from its start.
constexpr std::uint32_t COPY_WHOLE_SOURCE = 0xFFFFFFFF;

// Byte stream with a size and a position. Seek(0, SEEK_FROM_CURRENT) is how the position is
// asked for. Streams take no locks: one thread uses a stream at a time.
class cStream
{
public:
    virtual bool IsEnd() { return false; }
    virtual std::uint32_t GetSize() = 0;
    virtual ~cStream() = default;
    // Grows or truncates; false when the stream cannot change its size.
    virtual bool SetSize(std::uint32_t size) = 0;
    // Both return the count actually moved; 0 means nothing more could be read or written.
    virtual std::uint32_t Read(void* buffer, std::uint32_t bytes) = 0;
    virtual std::uint32_t Write(const void* buffer, std::uint32_t bytes) = 0;
    // Returns the new position.
    virtual std::uint32_t Seek(std::int32_t offset, std::int32_t origin) = 0;
    // Writes up to `bytes` bytes read from the source's position at this stream's position;
    // COPY_WHOLE_SOURCE rewinds the source and copies all of it. Copies go through one buffer
    // of at most 1 MiB.
    virtual void CopyFrom(cStream& source, std::uint32_t bytes);
    // Reads up to `bytes` bytes found at `position`. Here it seeks and reads, which leaves the
    // position behind what was read; a file stream reads in place without moving its pointer,
    // so that windows over one file can be read from several threads at once.
    virtual std::uint32_t ReadAt(std::uint32_t position, void* buffer, std::uint32_t bytes);

    // Size minus position: what a reader may still expect to get.
    std::uint32_t GetBytesLeft();

protected:
    // The seek of streams that keep their own position: the target is clamped to [0, size];
    // an unknown origin keeps the position.
    static std::uint32_t ClampedSeek(
        std::uint32_t position, std::uint32_t size, std::int32_t offset, std::int32_t origin);
};

// The encodings every binary format of the program uses, all little-endian without
// terminators: a narrow string is a u32 byte count and the bytes; a wide string a u32 count of
// UTF-16 units and the units; a string list a u32 count and the narrow strings.
//
// The readers trust no count: a count that announces more than the stream still holds, or a
// stream that ends inside the count itself, makes them return false with the output empty, so
// a damaged file never makes them allocate what it claims. Callers log the refusal in their
// own words.
void WriteString(cStream& stream, const std::string& text);
void WriteWString(cStream& stream, const WString& text);
void WriteStringVector(cStream& stream, const std::vector<std::string>& list);
bool ReadString(cStream& stream, std::string& out);
bool ReadWString(cStream& stream, WString& out);
bool ReadStringVector(cStream& stream, std::vector<std::string>& out);

// Reads a stored element count and checks it against the bytes left, given the fewest bytes
// one element takes (at least 1). On false the count is 0. This is the check for every list a
// reader is about to allocate.
bool ReadCount(cStream& stream, std::uint32_t& count, std::uint32_t minBytesPerElement);

// A plain value as the processor holds it (little-endian). ReadValue is true only when all of
// its bytes were there; otherwise the value is left as it was.
template <class T>
void WriteValue(cStream& stream, const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    stream.Write(&value, sizeof(T));
}

template <class T>
bool ReadValue(cStream& stream, T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    T read {};
    if (stream.Read(&read, sizeof(T)) != sizeof(T)) {
        return false;
    }
    value = read;
    return true;
}
