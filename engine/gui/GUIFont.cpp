/*
 * Measures bitmap text and writes it as glyph quads into a text model. The constructor copies the
 * glyph table and metrics, and measuring and drawing work on these copies; only the shader is
 * still taken from the resource. BeginText empties the model and AppendText adds runs to it. The
 * mesh's index count is the one record of how many quads are in use, so a new text has to start
 * with BeginText. SetText does both for a whole text.
 */
#include "engine/gui/GUIFont.h"

#include "engine/core/cLog.h"
#include "engine/render/RenderObject.h"
#include "engine/render/Vertex.h"

#include <algorithm>

namespace {

// Glyph n owns vertices 4n to 4n+3 and indices 6n to 6n+5.
constexpr std::uint32_t kVerticesPerGlyph = 4;
constexpr std::uint32_t kIndicesPerGlyph = 6;

// Fixed tables rather than the C library's wide-character tests, which follow the process
// locale: the ranges the font tool writes, Latin, Latin-1 and Cyrillic.
char16_t LowerCaseOf(char16_t c)
{
    // 0x00D7 is the multiplication sign, which sits among the Latin-1 capitals but has no small
    // form.
    if ((c >= u'A' && c <= u'Z') || (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) || (c >= 0x0410 && c <= 0x042F)) {
        return static_cast<char16_t>(c + 0x20);
    }
    // These Cyrillic capitals lie 0x50 below their small letters: 0x0401 becomes 0x0451.
    if (c >= 0x0400 && c <= 0x040F) {
        return static_cast<char16_t>(c + 0x50);
    }
    return c;
}

bool IsWhiteSpace(char16_t c)
{
    return c == u' ' || (c >= 0x0009 && c <= 0x000D);
}

} // namespace

GUIFont::GUIFont(const cResourcePtr<GUIFontResource>& font)
    : m_resource(font)
{
    if (!font) {
        return;
    }
    m_glyphs = font->GetGlyphs();
    m_size = font->GetSize();
    m_space = font->GetSpace();
    m_shift = font->GetShift();
    if (font->IsUpperCase()) {
        // Small letters the font lacks are drawn with its capitals.
        for (const auto& [c, glyph] : font->GetGlyphs()) {
            const char16_t lower = LowerCaseOf(c);
            if (lower != c) {
                // emplace leaves an existing entry alone, so a small letter with its own glyph
                // keeps it. The loop runs over the resource's table, so inserting into the copy
                // cannot disturb it.
                m_glyphs.emplace(lower, glyph);
            }
        }
    }
}

float GUIFont::MeasureWidth(const WString& text, float size) const
{
    if (size < 0.0f) {
        size = m_size;
    }
    float width = 0.0f;
    for (const char16_t c : text) {
        const auto found = m_glyphs.find(c);
        // The shift scales glyph advances only. With size 20, advance 0.5, shift 1.1 and space
        // 0.3, a known character adds 11 and a missing one 6.
        width += found != m_glyphs.end() ? size * found->second.advance * m_shift : size * m_space;
    }
    return width;
}

Vector3 GUIFont::MeasureText(const WString& text) const
{
    return Vector3(MeasureWidth(text, m_size), m_size, 1.0f);
}

bool GUIFont::AddCharacter(Vertex* quad, const Vector2& pen, char16_t c) const
{
    // Tested before the lookup, so white space without a glyph is not logged as unknown.
    if (IsWhiteSpace(c)) {
        return false;
    }
    const auto found = m_glyphs.find(c);
    if (found == m_glyphs.end()) {
        // Written as UTF-8 through "%s": a wide conversion fails in the C locale and would lose
        // the whole entry.
        LOG_ERROR("GUIFont::AddCharacter: unknown character \"%s\" (code: %i )", ToUtf8(WString(1, c)).c_str(),
            static_cast<int>(c));
        return false;
    }
    const Glyph& g = found->second;
    const float s = m_size;
    // The quad's width leaves out the shift, which moves only the pen: a shift above 1 opens gaps
    // between glyphs.
    const float right = pen.x + s * g.advance;
    const float top = pen.y + s;
    auto put = [](Vertex& vertex, float x, float y, float u, float v) {
        vertex.x = x;
        vertex.y = y;
        vertex.z = 0.0f;
        vertex.u = u;
        vertex.v = v;
    };
    // Top left, bottom left, top right, bottom right: the order has to suit the index pattern
    // already in the model.
    put(quad[0], pen.x, top, g.u, g.v + g.height);
    put(quad[1], pen.x, pen.y, g.u, g.v);
    put(quad[2], right, top, g.u + g.width, g.v + g.height);
    put(quad[3], right, pen.y, g.u + g.width, g.v);
    return true;
}

void GUIFont::BeginText(RenderObject& model, const Color& colour) const
{
    model.m_color = colour;
    if (m_resource) {
        model.SetShader(m_resource->GetShader());
    }
    if (Mesh* mesh = model.GetMesh().Get()) {
        mesh->SetIndexCount(0);
    }
    model.RefreshPrimitiveCount();
}

void GUIFont::AppendText(Vector2& pen, RenderObject& model, const WString& text) const
{
    Mesh* mesh = model.GetMesh().Get();
    const cSharedPtr<VertexBufferHandle>& vertices = model.GetVertexBuffer();
    const cSharedPtr<IndexBufferHandle>& indices = model.GetIndexBuffer();
    if (mesh == nullptr || vertices.IsEmpty() || indices.IsEmpty()) {
        return;
    }
    // Room for as many quads as both buffers hold: beyond it a glyph would be written past the
    // vertex buffer, or drawn with indices that are not there.
    const std::uint32_t capacity
        = std::min((*vertices)->GetVertexCount() / kVerticesPerGlyph, (*indices)->GetIndexCount() / kIndicesPerGlyph);
    // 60 indices in use mean 10 quads, so this run goes on at vertex 40.
    std::uint32_t glyphs = mesh->GetIndexCount() / kIndicesPerGlyph;
    // Only the quads this text can fill are locked, so the rest of the buffer stays untouched.
    const std::uint32_t start = glyphs;
    // One quad per character is the upper bound. Comparing before subtracting keeps the unsigned
    // difference from wrapping.
    const auto room
        = static_cast<std::uint32_t>(std::min<std::size_t>(capacity > start ? capacity - start : 0, text.size()));
    auto* buffer = room == 0
        ? nullptr
        : static_cast<Vertex*>(vertices->Lock(kVerticesPerGlyph * start, kVerticesPerGlyph * room));
    float d = 0.0f;
    bool full = false;
    for (const char16_t c : text) {
        const auto found = m_glyphs.find(c);
        if (found == m_glyphs.end()) {
            // The same advance as in MeasureWidth, so measured and drawn widths agree.
            d += m_size * m_space;
            continue;
        }
        if (!IsWhiteSpace(c)) {
            // Only a character that needs a quad can find the model full. The break leaves d at
            // the start of the dropped glyph, and the pen stops there.
            if (glyphs >= capacity || buffer == nullptr) {
                full = true;
                break;
            }
            // The locked range begins at quad `start`: with start 10 and glyphs 12 the quad goes
            // to buffer + 8.
            if (AddCharacter(buffer + kVerticesPerGlyph * (glyphs - start), Vector2(pen.x + d, pen.y), c)) {
                ++glyphs;
            }
        }
        d += m_size * found->second.advance * m_shift;
    }
    if (buffer != nullptr) {
        vertices->Unlock();
    }
    // Counted from the quads written, not from those locked, so locked but unused ones are not
    // drawn.
    mesh->SetIndexCount(glyphs * kIndicesPerGlyph);
    model.RefreshPrimitiveCount();
    pen.x += d;
    if (full) {
        LOG_ERROR("GUIFont: the text model holds %u glyphs; the rest of the text is dropped", capacity);
    }
}

void GUIFont::SetText(RenderObject& model, const Color& colour, const WString& text) const
{
    BeginText(model, colour);
    Vector2 pen(0.0f, 0.0f);
    if (text.size() > kMaxTextLength) {
        LOG_ERROR("Font: characters buffer is overflowed");
        AppendText(pen, model, text.substr(0, kMaxTextLength));
        return;
    }
    AppendText(pen, model, text);
}
