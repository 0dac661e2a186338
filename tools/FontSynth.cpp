/*
 * Serialises glyph records into the bytes of a font file, appending the raw memory of each value,
 * so numbers take the byte order of the machine that runs it.
 */
#include "tools/FontSynth.h"

#include <cstring>

namespace fontgen {

namespace {

template <class T>
void Put(std::string& out, const T& value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

} // namespace

std::string EncodeFontFile(const std::vector<GlyphRecord>& glyphs, std::uint32_t version)
{
    std::string out;
    // The size counts its own four bytes too: two glyphs give 17 + 44 = 61.
    const auto total = static_cast<std::uint32_t>(4 + 5 + 4 + 4 + 22 * glyphs.size());
    Put(out, total);
    out += "QVFNT";
    Put(out, version);
    Put(out, static_cast<std::uint32_t>(glyphs.size()));
    for (const GlyphRecord& glyph : glyphs) {
        // Fields go in singly, since the struct in memory may hold padding.
        Put(out, static_cast<std::uint16_t>(glyph.character));
        Put(out, glyph.u);
        Put(out, glyph.v);
        Put(out, glyph.width);
        Put(out, glyph.height);
        Put(out, glyph.advance);
    }
    return out;
}

} // namespace fontgen
