#pragma once

// The font-file writer shared by the font tool, the font tests and the fuzz seeds.

#include <cstdint>
#include <string>
#include <vector>

namespace fontgen {

// One glyph as the font file stores it: texture coordinates of the cell's lower-left corner
// (v counts from the bottom of the atlas), the cell's extent in texture coordinates, and its
// advance as a fraction of the font size.
struct GlyphRecord {
    char16_t character { 0 };
    float u { 0.0f };
    float v { 0.0f };
    float width { 0.0f };
    float height { 0.0f };
    float advance { 0.0f };
};

constexpr std::uint32_t kFontFileVersion = 201;

// The 13-byte header (total size, "QVFNT", version), the count and the 22-byte records.
std::string EncodeFontFile(const std::vector<GlyphRecord>& glyphs, std::uint32_t version = kFontFileVersion);

} // namespace fontgen
