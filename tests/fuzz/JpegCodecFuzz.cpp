// libFuzzer target for the JPEG reader and its stream source.
#include "engine/render/JpegCodec.h"
#include "tests/fuzz/ImageCodecFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    JpegCodec codec;
    return FuzzImageCodec(codec, data, size);
}
