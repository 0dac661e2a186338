#pragma once

#include "engine/resources/cTypedResource.h"

#include <map>

class cResourceManager;

// Where one character lies in a font's atlas: the texture coordinates of its cell's corner and
// the cell's extent, and its advance as a fraction of the font size.
struct Glyph {
    float u { 0.0f };
    float v { 0.0f };
    float width { 0.0f };
    float height { 0.0f };
    float advance { 0.0f };
};

// Keyed by UTF-16 code unit, as the program's text is.
using GlyphTable = std::map<char16_t, Glyph>;

// "font_file" (extension "fnt"): the glyph table of a "QVFNT" file. The table stays after the
// last release, and a later load keeps it without reading the file again; a file that is
// refused leaves it empty and is read again on the next load.
class cGUIFontDataResource final : public cTypedResource<cGUIFontDataResource>
{
public:
    cGUIFontDataResource(const std::string& name, const cResourceDataSource& source);

    // False, logged, for a file that is refused.
    bool Load() override;
    bool Unload() override { return true; }
    const char* GetTypeName() const override { return "font_file"; }

    const GlyphTable& GetGlyphs() const { return m_glyphs; }

private:
    GlyphTable m_glyphs;
    bool m_read { false };
};
