#pragma once

#include "engine/core/Color.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/gui/GUIFontResource.h"
#include "engine/resources/cResourcePtr.h"

#include <cstdint>

class RenderObject;
struct Vertex;

// A drawable bitmap font made from a "font" resource: it measures texts and writes their glyph
// quads into a text model (CreateTextModel), whose index buffer already holds the quads'
// pattern. Everything but the shader is copied at construction; the shader is the resource's,
// taken when a text is begun. Shared through cSharedPtr<GUIFont>.
class GUIFont
{
public:
    // The longest text SetText draws: a text model holds this many glyph quads plus one.
    static constexpr std::uint32_t kMaxTextLength = 1023;

    // Without a resource: size, space and shift 1 and no glyphs.
    explicit GUIFont(const cResourcePtr<GUIFontResource>& font);

    bool HasCharacter(char16_t c) const { return m_glyphs.count(c) != 0; }
    // size < 0 takes the font's own size. Characters without a glyph advance by the space.
    float MeasureWidth(const WString& text, float size = -1.0f) const;
    // (width at the font's size, the font's size, 1).
    Vector3 MeasureText(const WString& text) const;
    // Writes the quad of `c` with its lower-left corner at `pen` into quad[0..3]. Blanks, line
    // feeds and other white space write nothing; a character without a glyph writes nothing and
    // is logged. True when a quad was written.
    bool AddCharacter(Vertex* quad, const Vector2& pen, char16_t c) const;
    // Gives the model the colour and the font's shader, and empties it.
    void BeginText(RenderObject& model, const Color& colour) const;
    // Appends the text's glyphs after those already in the model and moves pen.x on by the
    // text's advance. Glyphs that find the model full are dropped, logged once per call.
    void AppendText(Vector2& pen, RenderObject& model, const WString& text) const;
    // The whole text at (0, 0); one of more than kMaxTextLength characters is drawn cut to its
    // first kMaxTextLength, logged.
    void SetText(RenderObject& model, const Color& colour, const WString& text) const;

    float GetSize() const { return m_size; }
    float GetSpace() const { return m_space; }
    float GetShift() const { return m_shift; }
    const GlyphTable& GetGlyphs() const { return m_glyphs; }

private:
    cResourcePtr<GUIFontResource> m_resource;
    GlyphTable m_glyphs;
    float m_size { 1.0f };
    float m_space { 1.0f };
    float m_shift { 1.0f };
};
