// libFuzzer target for the font-file reader: any bytes must be read or refused without a
// fault; a refused file leaves no glyphs, and a read one holds no more glyphs than its bytes
// carry records.

#include "engine/core/cMemoryStream.h"
#include "engine/gui/cGUIFontDataResource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0xFFFFFFFFu) {
        return 0;
    }
    cMemoryStream bytes;
    bytes.Write(data, static_cast<std::uint32_t>(size));
    cGUIFontDataResource font(
        "fonts\\fuzz", cResourceDataSource::FromPackEntry(&bytes, 0, static_cast<std::uint32_t>(size), ""));
    if (!font.Load()) {
        if (!font.GetGlyphs().empty()) {
            std::abort(); // a refused file must leave nothing behind
        }
        return 0;
    }
    if (size < 17 || font.GetGlyphs().size() > (size - 17) / 22) {
        std::abort();
    }
    return 0;
}
