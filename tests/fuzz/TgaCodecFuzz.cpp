// libFuzzer target for the TGA reader.
#include "tests/fuzz/ImageCodecFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TgaCodec codec;
    return FuzzImageCodec(codec, data, size);
}
