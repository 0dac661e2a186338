#include "engine/resources/cZlibArchiver.h"

#include "engine/core/cLog.h"
#include "engine/core/cMemoryStream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t PREFIX_BYTES = 4;
// Room beyond the raw size for the zlib stream's own overhead: a fixed amount, not a fraction.
constexpr std::uint32_t OUTPUT_SLACK = 1000;
// Deflate cannot expand data more than 1032-fold, so a stored raw size above that bound is a
// damaged block and must not decide how much memory is taken.
constexpr std::uint64_t MAX_DEFLATE_RATIO = 1032;

} // namespace

bool cZlibArchiver::Compress(cStream& in, cStream& out)
{
    cMemoryStream raw(in);
    const std::uint32_t size = raw.GetSize();
    in.Seek(0, SEEK_FROM_START);

    cMemoryStream block;
    block.SetSize(size + OUTPUT_SLACK);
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

bool cZlibArchiver::Uncompress(cStream& in, cStream& out)
{
    cMemoryStream block(in);
    in.Seek(0, SEEK_FROM_START);
    const std::uint32_t blockSize = block.GetSize();
    if (blockSize < PREFIX_BYTES) {
        LOG_ERROR("zlib uncompression failed. error code = %d, pIn = %d, m = %d, size = %d", Z_DATA_ERROR,
            static_cast<int>(in.GetSize()), static_cast<int>(blockSize), 0);
        return false;
    }
    std::uint32_t rawSize = 0;
    std::memcpy(&rawSize, block.GetData(), PREFIX_BYTES);
    const std::uint32_t packedSize = blockSize - PREFIX_BYTES;
    const auto capacity = static_cast<std::uint32_t>(std::min<std::uint64_t>(rawSize, packedSize * MAX_DEFLATE_RATIO));

    cMemoryStream raw;
    raw.SetSize(capacity);
    uLongf decoded = capacity;
    const int result = uncompress(raw.GetData(), &decoded, block.GetData() + PREFIX_BYTES, packedSize);
    if (result != Z_OK) {
        LOG_ERROR("zlib uncompression failed. error code = %d, pIn = %d, m = %d, size = %d", result,
            static_cast<int>(in.GetSize()), static_cast<int>(blockSize), static_cast<int>(decoded));
        return false;
    }
    raw.SetSize(static_cast<std::uint32_t>(decoded));
    out.Write(raw.GetData(), raw.GetSize());
    out.Seek(0, SEEK_FROM_START);
    return true;
}
