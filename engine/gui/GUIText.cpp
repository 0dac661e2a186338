/*
 * Lays out a string inside the box of a model and keeps the result mapped onto that box while the
 * model animates. Property setters store their value and raise m_rebuild; the work waits for the
 * next Update, so several changes in one frame cost one layout. Update then runs BuildLines, which
 * cuts the text into tokens and wraps them, and WriteLines, which places the lines and fills the
 * text model through Write. UpdateTextMatrix follows, and Render joins its matrix with the
 * window's world matrix, so Update must come before Render in a frame.
 */
#include "engine/gui/GUIText.h"

#include "engine/gui/FontTable.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/TextModel.h"
#include "engine/gui/TextTable.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderObject.h"
#include "engine/render/RenderSystem.h"

#include <numbers>

namespace {

// The flags a window visual gives the models it shows: 0x40 (lighting) and 0x80 off, 0xC00 on.
constexpr std::uint32_t kGuiFlags = 0xC00;
constexpr std::uint32_t kGuiCleared = 0xC0;
// With border_fix a space between words counts this wide, so justified lines take more words.
constexpr float kJustifiedSpace = 3.0f;

bool IsBreak(char16_t c)
{
    return c == u'\n' || c == u'\r';
}

} // namespace

// The base constructor has bound "alignment" by now; binding the name again here puts OnAlignment
// in its place, so that a new alignment also asks for a new layout.
GUIText::GUIText(const std::string& name, GUIWindow* parent)
    : GUIWindow(name, parent)
    , m_text_model(CreateTextModel())
{
    m_text_model->ClearFlags(kGuiCleared);
    m_text_model->SetFlags(kGuiFlags);
    using NoTextGetter = cSharedPtr<cDelegate<std::string&>>;
    using NoBoolGetter = cSharedPtr<cDelegate<bool&>>;
    PropertyMap& properties = GetProperties();
    properties.BindFunctions<std::string>(
        "text", MakeDelegate(this, &GUIText::GetTextText), MakeDelegate(this, &GUIText::SetText));
    // The id itself is not kept, only the text found for it, so reading this property gives an
    // empty string.
    properties.BindFunctions<std::string>(
        "text_id", MakeDelegate(this, &GUIText::GetEmpty), MakeDelegate(this, &GUIText::OnTextId));
    properties.BindFunctions<int>(
        "font_id", MakeDelegate(this, &GUIText::GetFontId), MakeDelegate(this, &GUIText::OnFontId));
    properties.BindFunctions<std::string>("model", NoTextGetter(), MakeDelegate(this, &GUIText::OnModel));
    properties.BindFunctions<bool>("border_fix", NoBoolGetter(), MakeDelegate(this, &GUIText::OnBorderFix));
    properties.BindFunctions<std::string>("alignment", NoTextGetter(), MakeDelegate(this, &GUIText::OnAlignment));
    properties.BindValue<float>("angle_z", &m_angle_z);
    // With both letters missing this means left and top, the state a text has until a layout sets
    // something else.
    SetAlignment("");
}

GUIText::~GUIText() = default;

Vector3 GUIText::GetReferenceSize() const
{
    return m_layout_box.GetWorldMax() - m_layout_box.GetWorldMin();
}

void GUIText::SetText(const std::string& text)
{
    const WString wide = ToWide(text);
    if (wide == m_text) {
        return;
    }
    m_text.clear();
    for (std::size_t i = 0; i < wide.size(); ++i) {
        // A backslash followed by n becomes one line feed, so the four characters a\nb are stored
        // as three. The extra step of i passes over the n, and a backslash at the very end is kept
        // as it is.
        if (wide[i] == u'\\' && i + 1 < wide.size() && wide[i + 1] == u'n') {
            m_text += u'\n';
            ++i;
        } else {
            m_text += wide[i];
        }
    }
    m_rebuild = true;
}

void GUIText::OnTextId(const std::string& id)
{
    if (id.empty()) {
        return;
    }
    SetText(ToUtf8(LocalizedText(id)));
    // Overrides what SetText left in the flag. A text that is not empty is laid out again even if
    // it did not change; an empty one has nothing to lay out, so Update need not wait for a font.
    m_rebuild = !m_text.empty();
}

void GUIText::OnFontId(const int& id)
{
    if (id != m_font_id) {
        m_font_id = id;
        m_rebuild = true;
    }
}

void GUIText::OnBorderFix(const bool& on)
{
    if (on != m_border_fix) {
        m_border_fix = on;
        m_rebuild = true;
    }
}

void GUIText::SetAlignment(const std::string& letters)
{
    // A missing letter counts as 'l' or 't' here, while GUIWindow::SetAlignment takes it for right
    // or bottom. "c" thus means centred at the top.
    const char horizontal = letters.size() > 0 ? letters[0] : 'l';
    const char vertical = letters.size() > 1 ? letters[1] : 't';
    SetAlignmentFlags((horizontal == 'l'          ? ALIGN_LEFT
                              : horizontal == 'c' ? ALIGN_HCENTER
                                                  : ALIGN_RIGHT)
        | (vertical == 't'        ? ALIGN_TOP
                : vertical == 'c' ? ALIGN_VCENTER
                                  : ALIGN_BOTTOM));
    m_rebuild = true;
}

// Poses the model at one frame after another and joins the boxes, each taken relative to its own
// centre. Movement across the screen therefore does not widen the area: boxes from 0 to 100 and
// from 50 to 150 both count as -50 to 50, a layout width of 100.
void GUIText::SetModel(const std::string& name)
{
    GetVisual().SetModel(name);
    RenderObject* model = GetVisual().GetModel();
    if (model == nullptr) {
        return;
    }
    AnimationController& animation = model->m_animation;
    // The base frame is set to 0 for the measuring loop only and put back after it. The position
    // is not saved; it ends at 0.
    const std::uint32_t base = animation.m_base_frame;
    animation.m_base_frame = 0;
    m_layout_box = BoundingBox();
    for (std::uint32_t i = 0; i < animation.m_frame_count; ++i) {
        animation.m_position = static_cast<float>(i);
        // Measured only: the animation does not move by the frame time.
        model->Update(AnimationStep::None);
        const Vector3& centre = model->m_box.GetCenter();
        m_layout_box.AddPoint(model->m_box.GetWorldMin() - centre);
        m_layout_box.AddPoint(model->m_box.GetWorldMax() - centre);
    }
    animation.m_base_frame = base;
    // With the identity the world corners of the layout box are its own corners, which
    // GetReferenceSize and Write read.
    m_layout_box.SetTransform(Matrix4::Identity);
    animation.m_position = 0.0f;
    // A new area lays the text out again.
    m_rebuild = true;
}

// `rest` must not be empty, since its first character is read at once; the loop in BuildLines sees
// to that. At least one character is taken off per call, so that loop ends.
GUIText::Token GUIText::NextToken(WString& rest, const GUIFont& font)
{
    Token token;
    std::size_t length = 1;
    if (rest[0] == u' ') {
        length = rest.find_first_not_of(u' ');
        token.space = true;
    } else if (IsBreak(rest[0])) {
        token.line_break = true;
        // CR LF and LF CR are one break; CR CR and LF LF are two.
        if (rest.size() > 1 && IsBreak(rest[1]) && rest[1] != rest[0]) {
            length = 2;
        }
    } else {
        length = rest.find_first_of(u" \n\r");
    }
    // The searches above give npos when the run reaches the end of the text; this cuts it to what
    // is left.
    length = std::min(length, rest.size());
    token.text = rest.substr(0, length);
    rest.erase(0, length);
    // A line break is not measured and keeps the width 0.
    if (!token.line_break) {
        token.width = font.MeasureWidth(token.text);
    }
    return token;
}

// Fills lines greedily. With a width of 100, words of 60 and a space of 10, the first word and the
// space bring `used` to 70; the second word would make 130, so it opens a new line. The result has
// at least one line, and two breaks in a row leave an empty line between them.
std::vector<GUIText::Line> GUIText::BuildLines(const GUIFont& font, float width) const
{
    std::vector<Token> tokens;
    for (WString rest = m_text; !rest.empty();) {
        tokens.push_back(NextToken(rest, font));
    }
    std::vector<Line> lines(1);
    lines.back().paragraph_start = true;
    float used = 0.0f;
    bool wrapped = false;
    bool at_line_start = true;
    // The index moves on inside the body only, because a token that finds its line full has to be
    // looked at again.
    for (std::size_t i = 0; i < tokens.size();) {
        const Token& token = tokens[i];
        if (token.line_break) {
            lines.back().paragraph_end = true;
            lines.emplace_back().paragraph_start = true;
            used = 0.0f;
            wrapped = false;
            at_line_start = true;
            ++i;
            continue;
        }
        // After a wrap the blanks are dropped, so the new line starts with a word. One token holds
        // the whole run of blanks, so nothing of it is left over.
        if (token.space && wrapped) {
            ++i;
            continue;
        }
        // Spaces that open a paragraph keep their width: they indent it.
        const float w = m_border_fix && token.space && !at_line_start ? kJustifiedSpace : token.width;
        wrapped = false;
        at_line_start = false;
        Line& line = lines.back();
        // A token that would exactly reach the width wraps too: 60 used and 40 more do not fit
        // into 100. An empty line takes its first token whatever its width, otherwise a word wider
        // than the area would open new lines without end.
        if (!line.tokens.empty() && !(width > used + w)) {
            // Full: the same token is taken again on a new line, where a space is dropped.
            lines.emplace_back();
            used = 0.0f;
            wrapped = true;
            continue;
        }
        line.tokens.push_back(token);
        used += w;
        // Words and their summed width are kept apart from the blanks because WriteLines spreads
        // the remaining room over the gaps between words.
        if (!token.space) {
            ++line.words;
            line.words_width += token.width;
        }
        line.width += token.width;
        ++i;
    }
    lines.back().paragraph_end = true;
    return lines;
}

// Takes the pen position in layout coordinates, counted from the box's minimum corner. Pieces
// turned away here are not recorded either, so GetPieces shows what was handed to the font.
void GUIText::Write(const GUIFont& font, float x, float y, const WString& text)
{
    const Mesh* mesh = m_text_model->GetMesh().Get();
    if (text.empty() || mesh == nullptr) {
        return;
    }
    // A full model takes no more; the first piece that finds it full is handed on all the same,
    // so that the font says once what was dropped.
    if (mesh->GetIndexCount() >= 6 * kTextModelGlyphs) {
        if (m_overflowed) {
            return;
        }
        m_overflowed = true;
    }
    m_pieces.push_back(Piece { x, y, text });
    // The layout box lies around its centre, so its minimum is added: in a box from -50 to 50, x =
    // 10 puts the pen at -40.
    Vector2 pen(m_layout_box.GetWorldMin().x + x, m_layout_box.GetWorldMin().y + y);
    font.AppendText(pen, *m_text_model, text);
}

void GUIText::WriteLines(const GUIFont& font, const std::vector<Line>& lines, float width, float height)
{
    // The height of an empty string serves as the distance from one line to the next.
    const float size = font.MeasureText(WString()).y;
    const float n = static_cast<float>(lines.size());
    // y is the pen height of the first line and points up, so the top line sits one line height
    // below the upper edge: 80 for a height of 100 and a line of 20.
    float y = height - size;
    switch (GetAlignmentFlags() & 0xF0) {
    case ALIGN_VCENTER:
        // Three lines of 20 in a height of 100 give (100 - 20 + 40) * 0.5 = 60, and the pens stand
        // at 60, 40 and 20.
        y = (height - size + (n - 1.0f) * size) * 0.5f;
        break;
    case ALIGN_BOTTOM:
        y = n * size;
        break;
    default:
        break;
    }
    // Both describe a single pass and must be reset before the first Write, or a full model in the
    // last pass would silence this one.
    m_pieces.clear();
    m_overflowed = false;
    font.BeginText(*m_text_model, GetVisual().GetColor());
    for (const Line& line : lines) {
        if (!m_border_fix) {
            // Blanks at both ends are left out, so that centring and right alignment measure from
            // the first word to the last. The blanks between words stay in the text.
            std::size_t first = 0;
            std::size_t end = line.tokens.size();
            while (first < end && line.tokens[first].space) {
                ++first;
            }
            while (end > first && line.tokens[end - 1].space) {
                --end;
            }
            WString text;
            float s = 0.0f;
            for (std::size_t i = first; i < end; ++i) {
                text += line.tokens[i].text;
                s += line.tokens[i].width;
            }
            const std::uint32_t horizontal = GetAlignmentFlags() & 0x0F;
            // With a width of 200 and a line of 80, centred text starts at 60 and right-aligned
            // text at 120.
            const float x = horizontal == ALIGN_HCENTER ? (width - s) * 0.5f
                : horizontal == ALIGN_RIGHT             ? width - s
                                                        : 0.0f;
            Write(font, x, y, text);
        } else if (!line.tokens.empty()) {
            float x = 0.0f;
            float words_width = line.words_width;
            // The blanks that open a paragraph are a fixed indent: they take their width off the
            // room that the gaps share.
            if (line.paragraph_start && line.tokens.front().space) {
                x += line.tokens.front().width;
                words_width += line.tokens.front().width;
            }
            // Words of 20, 30 and 20 in a width of 100 leave 30 for two gaps, 15 each; they start
            // at 0, 35 and 80, and the last ends at 100. A single word has no gap, which also
            // avoids a division by zero.
            const float gap = line.words >= 2 ? (width - words_width) / static_cast<float>(line.words - 1) : 0.0f;
            // The last line of a paragraph is not stretched: it goes out as one piece with its
            // blanks at their own width.
            if (line.paragraph_end) {
                WString text;
                for (const Token& token : line.tokens) {
                    text += token.text;
                }
                Write(font, x, y, text);
            } else {
                for (const Token& token : line.tokens) {
                    if (!token.space) {
                        Write(font, x, y, token.text);
                        x += token.width + gap;
                    }
                }
            }
        }
        y -= size;
    }
}

void GUIText::UpdateTextMatrix()
{
    const RenderObject* model = GetVisual().GetModel();
    const Vector3 layout = GetReferenceSize();
    // No area to map from or onto: the text stays where it was.
    if (model == nullptr || m_layout_box.IsEmpty() || !(layout.x > 0.0f) || !(layout.y > 0.0f)) {
        return;
    }
    const Vector3& low = model->m_box.GetWorldMin();
    const Vector3& high = model->m_box.GetWorldMax();
    const Vector3 scale((high.x - low.x) / layout.x, (high.y - low.y) / layout.y, 1.0f);
    Matrix4 rotation;
    rotation.RotateZ(m_angle_z * static_cast<float>(std::numbers::pi / 180.0));
    Vector3 turned;
    // Finds where the turn moves the minimum corner, so that the translation below can bring it
    // back to its place.
    TransformPoint(turned, low - model->m_box.GetCenter(), rotation);
    Matrix4 place;
    // Without a turn, a layout from -50 to 50 and a current box from 200 to 400 give a scale of 2
    // and a translation of 200 + 100 = 300, which maps -50 to 200 and 50 to 400.
    place.MakeScaleTranslation(low - turned, scale);
    rotation.Multiply(m_text_matrix, place);
}

bool GUIText::Update()
{
    // Comes first because it updates the visual, whose box UpdateTextMatrix reads below.
    const bool result = GUIWindow::Update();
    if (m_rebuild) {
        const GUIFont* font = FindFont(m_font_id);
        // The flag stays up, so the font is looked for again on the next Update.
        if (font == nullptr) {
            return false;
        }
        const Vector3 layout = GetReferenceSize();
        // Without a model there is no area: nothing is laid out.
        if (!m_text.empty() && GetVisual().GetModel() != nullptr && !m_layout_box.IsEmpty() && layout.x > 0.0f
            && layout.y > 0.0f) {
            WriteLines(*font, BuildLines(*font, layout.x), layout.x, layout.y);
        }
        // Lowered even if there was no area to lay out in. Nothing is lost, since SetModel raises
        // it again once a model is there.
        m_rebuild = false;
    }
    m_text_model->Update();
    UpdateTextMatrix();
    return result;
}

bool GUIText::Render()
{
    if (m_text.empty()) {
        return true;
    }
    // Copied on each draw, so a fading colour needs no new layout.
    m_text_model->m_color = GetVisual().GetColor();
    Matrix4 world;
    // The text is first mapped onto the model's box and then placed in the world. This replaces
    // the transform that the parent's Render has set, so the window's size does not scale the
    // text.
    m_text_matrix.Multiply(world, GetWorldMatrix());
    RenderManager::Instance()->GetRenderSystem()->SetWorldTransform(world);
    m_text_model->Render();
    return true;
}
