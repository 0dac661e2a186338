// Writes the game's bitmap fonts under the given data folder from two outline faces (regular
// and bold) rasterised through FreeType:
//   fonts/regular.fnt, fonts/bold.fnt                 glyph tables ("font_file")
//   fonts/regular_glyphs.tga, fonts/bold_glyphs.tga   atlases: 32 bits, white, alpha = coverage
//   fonts/fonts.resource                              "font" resources fonts\<face>_<size>
// The atlases need names of their own: one map holds every resource name, whatever its type.
//
// A glyph's cell is its advance wide and the face's line height tall, with the baseline at the
// descender, since the format knows no bearings: ink outside that box is cut. Cells lie in rows
// with a gap, so that filtering at a cell's edge never reaches its neighbour.
#include "engine/render/Image.h"
#include "tools/FontSynth.h"
#include "tools/ImageSynth.h"
#include "tools/SaveDataFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Rasterised at the largest size up to this many pixels to the em whose cells fit an atlas of
// kAtlasWidth x kAtlasWidth; every font size draws from the same atlas. A 512 x 1024 atlas
// was the largest texture of the first frame, and at 32 pixels the cells overflow 512 rows.
constexpr int kLargestPixelSize = 32;
constexpr int kAtlasWidth = 512;
constexpr int kGap = 2;
constexpr int kSizes[] = { 16, 20, 24, 32, 48 };

struct Range {
    char16_t first;
    char16_t last;
};
// Basic Latin, Latin-1 and Cyrillic.
constexpr Range kRanges[] = { { 0x0020, 0x007E }, { 0x00A0, 0x00FF }, { 0x0400, 0x045F } };

bool Save(const std::filesystem::path& path, const std::string& bytes)
{
    return tools::SaveDataFile("make_fonts", path, bytes);
}

struct Cell {
    char16_t character;
    int x, top, width;
    // Coverage, top row first, width x line height.
    std::vector<std::uint8_t> coverage;
};

struct Face {
    std::vector<Cell> cells;
    int lineHeight { 0 };
    float spaceAdvance { 0.0f };
};

bool Rasterise(FT_Library library, const std::string& path, int pixelSize, Face& out)
{
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "make_fonts: cannot open the face %s\n", path.c_str());
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int descender = static_cast<int>(-(face->size->metrics.descender >> 6));
    out.lineHeight = ascender + descender;
    for (const Range& range : kRanges) {
        for (char32_t c = range.first; c <= range.last; ++c) {
            if (FT_Get_Char_Index(face, c) == 0 || FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) {
                continue;
            }
            const FT_GlyphSlot slot = face->glyph;
            Cell cell { static_cast<char16_t>(c), 0, 0, static_cast<int>((slot->advance.x + 32) >> 6), {} };
            cell.coverage.assign(static_cast<std::size_t>(cell.width) * out.lineHeight, 0);
            const FT_Bitmap& bitmap = slot->bitmap;
            for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
                const int y = ascender - slot->bitmap_top + row;
                for (int column = 0; column < static_cast<int>(bitmap.width); ++column) {
                    const int x = slot->bitmap_left + column;
                    if (x < 0 || x >= cell.width || y < 0 || y >= out.lineHeight) {
                        continue;
                    }
                    cell.coverage[static_cast<std::size_t>(y) * cell.width + x]
                        = bitmap.buffer[row * bitmap.pitch + column];
                }
            }
            if (c == U' ') {
                out.spaceAdvance = static_cast<float>(cell.width) / static_cast<float>(out.lineHeight);
            }
            out.cells.push_back(std::move(cell));
        }
    }
    FT_Done_Face(face);
    return !out.cells.empty();
}

// Places the cells in rows; returns the rows' height.
int PlaceCells(Face& face)
{
    int x = kGap;
    int top = kGap;
    for (Cell& cell : face.cells) {
        if (x + cell.width + kGap > kAtlasWidth) {
            x = kGap;
            top += face.lineHeight + kGap;
        }
        cell.x = x;
        cell.top = top;
        x += cell.width + kGap;
    }
    return top + face.lineHeight + kGap;
}

// The face at the largest size whose cells fit the square atlas, placed.
bool RasteriseToFit(FT_Library library, const std::string& path, Face& out)
{
    for (int pixelSize = kLargestPixelSize; pixelSize > 0; --pixelSize) {
        out = Face {};
        if (!Rasterise(library, path, pixelSize, out)) {
            return false;
        }
        if (PlaceCells(out) <= kAtlasWidth) {
            return true;
        }
    }
    std::fprintf(stderr, "make_fonts: the face %s fits no atlas of %i x %i\n", path.c_str(), kAtlasWidth, kAtlasWidth);
    return false;
}

// Draws the atlas of placed cells; returns the glyph records.
std::vector<fontgen::GlyphRecord> Pack(Face& face, Image& atlas)
{
    int height = 1;
    while (height < PlaceCells(face)) {
        height *= 2;
    }
    atlas.Create(kAtlasWidth, static_cast<std::uint32_t>(height), 32);
    for (std::uint32_t row = 0; row < atlas.GetHeight(); ++row) {
        std::uint8_t* pixel = atlas.GetRow(row);
        for (std::uint32_t i = 0; i < atlas.GetWidth(); ++i, pixel += 4) {
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = 0;
        }
    }
    std::vector<fontgen::GlyphRecord> records;
    const float w = static_cast<float>(atlas.GetWidth());
    const float h = static_cast<float>(atlas.GetHeight());
    for (const Cell& cell : face.cells) {
        for (int y = 0; y < face.lineHeight; ++y) {
            // Row 0 of a picture is its bottom.
            std::uint8_t* pixel = atlas.GetRow(static_cast<std::uint32_t>(height - 1 - (cell.top + y)));
            for (int i = 0; i < cell.width; ++i) {
                pixel[(cell.x + i) * 4 + 3] = cell.coverage[static_cast<std::size_t>(y) * cell.width + i];
            }
        }
        const int bottom = height - (cell.top + face.lineHeight);
        records.push_back({ cell.character, static_cast<float>(cell.x) / w, static_cast<float>(bottom) / h,
            static_cast<float>(cell.width) / w, static_cast<float>(face.lineHeight) / h,
            static_cast<float>(cell.width) / static_cast<float>(face.lineHeight) });
    }
    return records;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_fonts <data folder> <regular face> <bold face>\n");
        return 2;
    }
    const std::filesystem::path root = std::filesystem::path(argv[1]) / "fonts";
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "make_fonts: FreeType does not start\n");
        return 1;
    }
    bool ok = true;
    std::string list = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n";
    const char* const names[] = { "regular", "bold" };
    for (int i = 0; i < 2 && ok; ++i) {
        Face face;
        ok = RasteriseToFit(library, argv[2 + i], face);
        if (!ok) {
            break;
        }
        Image atlas;
        const std::vector<fontgen::GlyphRecord> records = Pack(face, atlas);
        const std::string name = names[i];
        ok &= Save(root / (name + ".fnt"), fontgen::EncodeFontFile(records));
        ok &= Save(root / (name + "_glyphs.tga"), imagegen::EncodeTgaRunLength(atlas));
        char space[32];
        std::snprintf(space, sizeof(space), "%.4f", face.spaceAdvance);
        for (const int size : kSizes) {
            list += "  <resource name=\"fonts\\" + name + "_" + std::to_string(size) + "\" type=\"font\" fnt=\"fonts\\"
                + name + "\" diffuse=\"fonts\\" + name + "_glyphs\" size=\"" + std::to_string(size) + "\" space=\""
                + space + "\" shift=\"1\"/>\n";
        }
    }
    list += "</resources>\n";
    FT_Done_FreeType(library);
    if (ok) {
        ok = Save(root / "fonts.resource", list);
    }
    return ok ? 0 : 1;
}
