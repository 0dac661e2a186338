/*
 * Supplies the parts of a stream that can be built from the virtual Read, Write, Seek and GetSize,
 * and the readers and writers of length-prefixed strings and lists. Writers put a 32-bit count
 * before the data. Readers pass that count through ReadCount before they size their output, then
 * read exactly what was announced or fail with the output empty. A failed read does not rewind the
 * stream.
 */
#include "engine/core/cStream.h"

#include <algorithm>
#include <bit>
#include <memory>

static_assert(
    std::endian::native == std::endian::little, "stored integers and UTF-16 units are the processor's own bytes");

namespace {

constexpr std::uint32_t COPY_CHUNK = 0x100000;

} // namespace

void cStream::CopyFrom(cStream& source, std::uint32_t bytes)
{
    // Leaves before the source is asked for anything, so its position stays put.
    if (bytes == 0) {
        return;
    }
    std::uint32_t remaining = 0;
    if (bytes == COPY_WHOLE_SOURCE) {
        remaining = source.GetSize();
        source.Seek(0, SEEK_FROM_START);
    } else {
        remaining = std::min(bytes, source.GetBytesLeft());
    }
    // The buffer is no larger than the copy itself, so a short copy does not allocate the full
    // chunk.
    std::uint32_t chunk = std::min(remaining, COPY_CHUNK);
    if (chunk == 0) {
        return;
    }
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[chunk]);
    while (remaining > 0) {
        const std::uint32_t read = source.Read(buffer.get(), chunk);
        // A source that ends before its announced size would otherwise keep the loop running
        // forever, since remaining would no longer shrink.
        if (read == 0) {
            break;
        }
        Write(buffer.get(), read);
        remaining -= read;
        // Keeps the last read from taking more than was asked for: 0x180000 bytes go as 0x100000
        // and then 0x80000.
        chunk = std::min(remaining, chunk);
    }
}

std::uint32_t cStream::ReadAt(std::uint32_t position, void* buffer, std::uint32_t bytes)
{
    // A position past the end is not reached by the clamped seek: nothing is there to read.
    if (Seek(static_cast<std::int32_t>(position), SEEK_FROM_START) != position) {
        return 0;
    }
    return Read(buffer, bytes);
}

std::uint32_t cStream::GetBytesLeft()
{
    // The position comes from a seek by 0, which leaves it where it is. A position at or past the
    // end gives 0 instead of a wrapped difference.
    const std::uint32_t size = GetSize();
    const std::uint32_t position = Seek(0, SEEK_FROM_CURRENT);
    return position < size ? size - position : 0;
}

std::uint32_t cStream::ClampedSeek(std::uint32_t position, std::uint32_t size, std::int32_t offset, std::int32_t origin)
{
    // Worked out in 64 bits so that a target before the start stays negative until the clamp:
    // position 10 with offset -20 gives -10, then 0, where unsigned arithmetic would land near 4
    // GiB.
    std::int64_t target = position;
    if (origin == SEEK_FROM_START) {
        target = offset;
    } else if (origin == SEEK_FROM_CURRENT) {
        target = std::int64_t { position } + offset;
    } else if (origin == SEEK_FROM_END) {
        target = std::int64_t { size } + offset;
    }
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(target, 0, size));
}

void WriteString(cStream& stream, const std::string& text)
{
    const auto count = static_cast<std::uint32_t>(text.size());
    stream.Write(&count, 4);
    stream.Write(text.data(), count);
}

void WriteWString(cStream& stream, const WString& text)
{
    const auto count = static_cast<std::uint32_t>(text.size());
    stream.Write(&count, 4);
    // The stored count is in UTF-16 units, the write in bytes.
    stream.Write(text.data(), count * 2);
}

void WriteStringVector(cStream& stream, const std::vector<std::string>& list)
{
    const auto count = static_cast<std::uint32_t>(list.size());
    stream.Write(&count, 4);
    for (const std::string& text : list) {
        WriteString(stream, text);
    }
}

bool ReadCount(cStream& stream, std::uint32_t& count, std::uint32_t minBytesPerElement)
{
    count = 0;
    std::uint32_t stored = 0;
    if (!ReadValue(stream, stored)) {
        return false;
    }
    // A 32-bit product could wrap and pass the check: 0x80000001 elements of 2 bytes would come
    // out as 2 bytes.
    const std::uint64_t needed = std::uint64_t { stored } * std::max<std::uint32_t>(minBytesPerElement, 1);
    if (needed > stream.GetBytesLeft()) {
        return false;
    }
    count = stored;
    return true;
}

bool ReadString(cStream& stream, std::string& out)
{
    out.clear();
    std::uint32_t count = 0;
    if (!ReadCount(stream, count, 1)) {
        return false;
    }
    out.resize(count);
    if (stream.Read(out.data(), count) != count) {
        out.clear();
        return false;
    }
    return true;
}

bool ReadWString(cStream& stream, WString& out)
{
    out.clear();
    std::uint32_t count = 0;
    if (!ReadCount(stream, count, 2)) {
        return false;
    }
    out.resize(count);
    // Doubling cannot overflow here, because ReadCount has already found that many bytes within a
    // 32-bit size.
    if (stream.Read(out.data(), count * 2) != count * 2) {
        out.clear();
        return false;
    }
    return true;
}

bool ReadStringVector(cStream& stream, std::vector<std::string>& out)
{
    out.clear();
    std::uint32_t count = 0;
    // Every element carries at least its own 4-byte count.
    if (!ReadCount(stream, count, 4)) {
        return false;
    }
    out.resize(count);
    for (std::string& text : out) {
        if (!ReadString(stream, text)) {
            // One bad element discards the whole list, so callers never see a partly filled one.
            out.clear();
            return false;
        }
    }
    return true;
}
