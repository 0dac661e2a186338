#include "engine/resources/cZlibArchiver.h"

#include "engine/core/cLog.h"
#include "engine/core/cMemoryStream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr std::uint32_t PREFIX_BYTES = 4;
// Room beyond the raw size for the zlib stream's own overhead: a fixed amount, not a fraction.
constexpr std::uint32_t OUTPUT_SLACK = 1000;
// Deflate cannot expand data more than 1032-fold, so a stored raw size above that bound is a
// damaged block and must not decide how much memory is taken.
constexpr std::uint64_t MAX_DEFLATE_RATIO = 1032;
// The first room given to the output, when the prefix asks for more: the prefix itself up to
// this size (room that is never filled costs no memory, as it is not cleared), four times the
// packed size beyond it. Most blocks so decode in one step, straight into their final buffer.
constexpr std::uint64_t FIRST_ROOM_TRUSTED = 16 * 1024 * 1024;
constexpr std::uint64_t FIRST_ROOM_RATIO = 4;

void LogFailure(int code, cStream& in, std::uint32_t blockSize, std::uint64_t decoded)
{
    LOG_ERROR("zlib uncompression failed. error code = %d, pIn = %d, m = %d, size = %d", code,
        static_cast<int>(in.GetSize()), static_cast<int>(blockSize), static_cast<int>(decoded));
}

// Inflates into `out`, which grows with what the stream really yields, up to `rawSize`: a
// damaged size prefix never takes more memory than the data fills. The codes are those
// zlib's one-call `uncompress` reports for the same input.
int Inflate(const std::uint8_t* packed, std::uint32_t packedSize, std::uint32_t rawSize, cMemoryStream& out,
    std::uint64_t& decoded)
{
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK) {
        return Z_MEM_ERROR;
    }
    stream.next_in = const_cast<Bytef*>(packed);
    stream.avail_in = packedSize;
    std::uint32_t room = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(rawSize, std::max(packedSize * FIRST_ROOM_RATIO, FIRST_ROOM_TRUSTED)));
    Bytef none = 0;
    int result = Z_OK;
    try {
        out.SetSizeForOverwrite(room);
        while (result == Z_OK) {
            if (stream.total_out == room && room < rawSize) {
                room = static_cast<std::uint32_t>(std::min<std::uint64_t>(rawSize, std::uint64_t { room } * 2));
                out.SetSizeForOverwrite(room);
            }
            // zlib refuses a null output even when it has no room to write.
            stream.next_out = room > 0 ? out.GetData() + stream.total_out : &none;
            stream.avail_out = room - static_cast<std::uint32_t>(stream.total_out);
            result = inflate(&stream, Z_NO_FLUSH);
        }
    } catch (const std::bad_alloc&) {
        result = Z_MEM_ERROR;
    }
    decoded = stream.total_out;
    const bool inputEnded = stream.avail_in == 0 && stream.avail_out > 0;
    inflateEnd(&stream);
    if (result == Z_STREAM_END) {
        out.SetSize(static_cast<std::uint32_t>(decoded));
        return Z_OK;
    }
    if (result == Z_NEED_DICT || (result == Z_BUF_ERROR && inputEnded)) {
        return Z_DATA_ERROR;
    }
    return result;
}

} // namespace

bool cZlibArchiver::Compress(cStream& in, cStream& out)
{
    cMemoryStream raw(in);
    const std::uint32_t size = raw.GetSize();
    in.Seek(0, SEEK_FROM_START);

    cMemoryStream block;
    block.SetSizeForOverwrite(size + OUTPUT_SLACK);
    std::memcpy(block.GetData(), &size, PREFIX_BYTES);
    uLongf packed = size + OUTPUT_SLACK - PREFIX_BYTES;
    if (compress(block.GetData() + PREFIX_BYTES, &packed, raw.GetData(), size) != Z_OK) {
        LOG_ERROR("zlib compression failed");
        return false;
    }
    block.SetSize(PREFIX_BYTES + static_cast<std::uint32_t>(packed));
    out.Write(block.GetData(), block.GetSize());
    return true;
}

bool cZlibArchiver::Uncompress(cStream& in, cMemoryStream& out)
{
    cMemoryStream block(in);
    in.Seek(0, SEEK_FROM_START);
    const std::uint32_t blockSize = block.GetSize();
    if (blockSize < PREFIX_BYTES) {
        LogFailure(Z_DATA_ERROR, in, blockSize, 0);
        return false;
    }
    std::uint32_t rawSize = 0;
    std::memcpy(&rawSize, block.GetData(), PREFIX_BYTES);
    const std::uint32_t packedSize = blockSize - PREFIX_BYTES;
    if (rawSize > packedSize * MAX_DEFLATE_RATIO) {
        LogFailure(Z_DATA_ERROR, in, blockSize, 0);
        return false;
    }

    cMemoryStream raw;
    std::uint64_t decoded = 0;
    const int result = Inflate(block.GetData() + PREFIX_BYTES, packedSize, rawSize, raw, decoded);
    if (result != Z_OK) {
        LogFailure(result, in, blockSize, decoded);
        return false;
    }
    out = std::move(raw);
    return true;
}
