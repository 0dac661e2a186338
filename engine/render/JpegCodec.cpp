#include "engine/render/JpegCodec.h"

#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "engine/render/Image.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

// libjpeg reports a fatal error by calling error_exit, which must not return into the
// library. Ours jumps back to the decode with longjmp; nothing but jpeg_destroy_decompress
// touches the decompressor after that. The frames it unwinds are libjpeg's and our plain
// callbacks, and the state it leaves behind lives in the caller's JpegDecode, not in the
// function that called setjmp.

namespace {

constexpr std::size_t kSourceBufferSize = 4096;
// Larger pictures would not fit any texture; refusing them keeps a forged header from
// claiming gigabytes.
constexpr JDIMENSION kMaxSide = 8192;

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf exit;
    int warnings;
    char message[JMSG_LENGTH_MAX];
};

// The source manager over a cStream, allocated from the decompressor's permanent pool.
struct JpegStreamSource {
    jpeg_source_mgr manager;
    cStream* stream;
    JOCTET* buffer;
    boolean startOfFile;
    // Set once the stream had nothing more to give and a fake end-of-image was supplied.
    boolean ranDry;
};

struct JpegDecode {
    jpeg_decompress_struct info;
    JpegErrors errors;
};

void ExitOnError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->exit, 1);
}

void CountMessage(j_common_ptr info, int level)
{
    // Level -1 is a warning: libjpeg has found damaged data and goes on with what it has.
    if (level < 0) {
        auto* errors = reinterpret_cast<JpegErrors*>(info->err);
        if (errors->warnings++ == 0) {
            info->err->format_message(info, errors->message);
        }
    }
}

void InitSource(j_decompress_ptr info)
{
    reinterpret_cast<JpegStreamSource*>(info->src)->startOfFile = TRUE;
}

boolean FillInputBuffer(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<JpegStreamSource*>(info->src);
    std::uint32_t count = source->stream->Read(source->buffer, kSourceBufferSize);
    if (count == 0) {
        // An end-of-image marker lets libjpeg finish cleanly; the decode notices ranDry.
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        count = 2;
        source->ranDry = TRUE;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = count;
    source->startOfFile = FALSE;
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long bytes)
{
    if (bytes <= 0) {
        return;
    }
    auto* source = reinterpret_cast<JpegStreamSource*>(info->src);
    std::size_t n = static_cast<std::size_t>(bytes);
    while (n > source->manager.bytes_in_buffer) {
        n -= source->manager.bytes_in_buffer;
        FillInputBuffer(info);
        // Past the end there is only the fake marker, which must stay readable.
        if (source->ranDry) {
            return;
        }
    }
    source->manager.next_input_byte += n;
    source->manager.bytes_in_buffer -= n;
}

void TermSource(j_decompress_ptr)
{}

void InstallStreamSource(j_decompress_ptr info, cStream& stream)
{
    if (info->src == nullptr) {
        auto* source = static_cast<JpegStreamSource*>(
            info->mem->alloc_small(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(JpegStreamSource)));
        source->buffer = static_cast<JOCTET*>(
            info->mem->alloc_small(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, kSourceBufferSize));
        info->src = &source->manager;
    }
    auto* source = reinterpret_cast<JpegStreamSource*>(info->src);
    source->manager.init_source = InitSource;
    source->manager.fill_input_buffer = FillInputBuffer;
    source->manager.skip_input_data = SkipInputData;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = TermSource;
    source->stream = &stream;
    source->ranDry = FALSE;
    source->manager.bytes_in_buffer = 0;
    source->manager.next_input_byte = nullptr;
}

bool RanDry(const jpeg_decompress_struct& info)
{
    return reinterpret_cast<const JpegStreamSource*>(info.src)->ranDry;
}

// Null on success, else why the picture is refused (the details in decode.errors.message).
const char* Decode(JpegDecode& decode, Image& image, cStream& stream)
{
    jpeg_decompress_struct& info = decode.info;
    info.err = jpeg_std_error(&decode.errors.manager);
    decode.errors.manager.error_exit = ExitOnError;
    decode.errors.manager.emit_message = CountMessage;
    if (setjmp(decode.errors.exit) != 0) {
        jpeg_destroy_decompress(&info);
        return "libjpeg error";
    }
    jpeg_create_decompress(&info);
    InstallStreamSource(&info, stream);
    jpeg_read_header(&info, TRUE);
    const char* refusal = nullptr;
    if (info.image_width == 0 || info.image_height == 0) {
        refusal = "empty picture";
    } else if (info.image_width > kMaxSide || info.image_height > kMaxSide) {
        refusal = "picture too large";
    } else if (info.out_color_space != JCS_GRAYSCALE && info.out_color_space != JCS_RGB) {
        refusal = "unsupported colour space";
    }
    if (refusal != nullptr) {
        jpeg_destroy_decompress(&info);
        return refusal;
    }

    jpeg_start_decompress(&info);
    image.Create(info.output_width, info.output_height, static_cast<std::uint32_t>(info.output_components) * 8);
    // A damaged or cut-short picture is refused, so there is no point decoding past the
    // first sign of it. The file runs top down and the image bottom up: each scanline goes
    // straight to its row.
    while (info.output_scanline < info.output_height && !RanDry(info) && decode.errors.warnings == 0) {
        JSAMPROW row = image.GetRow(info.output_height - 1 - info.output_scanline);
        jpeg_read_scanlines(&info, &row, 1);
    }
    if (RanDry(info)) {
        refusal = "the data ends before the picture";
    } else if (decode.errors.warnings != 0) {
        refusal = "damaged data";
    }
    if (refusal != nullptr) {
        jpeg_destroy_decompress(&info);
        return refusal;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return nullptr;
}

} // namespace

bool JpegCodec::Load(Image& image, cStream& stream)
{
    // Every JPEG starts with the start-of-image marker and another marker, whichever
    // application segment (JFIF, Exif or none) follows.
    std::uint8_t signature[3] {};
    const std::uint32_t start = stream.Seek(0, SEEK_FROM_CURRENT);
    const std::uint32_t got = stream.Read(signature, sizeof(signature));
    stream.Seek(static_cast<std::int32_t>(start), SEEK_FROM_START);
    if (got != sizeof(signature) || signature[0] != 0xFF || signature[1] != 0xD8 || signature[2] != 0xFF) {
        return false;
    }

    JpegDecode decode {};
    Image result;
    if (const char* refusal = Decode(decode, result, stream)) {
        if (decode.errors.message[0] != '\0') {
            LOG_WARNING("JPEG reader: %s (%s), the picture is not loaded", refusal, decode.errors.message);
        } else {
            LOG_WARNING("JPEG reader: %s, the picture is not loaded", refusal);
        }
        return false;
    }
    image = std::move(result);
    return true;
}

bool JpegCodec::Save(const Image&, cStream&)
{
    return true;
}
