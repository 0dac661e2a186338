/*
 * Edits one line of text and shows the stretch of it that fits a given width. A key goes from
 * HandleInput to TypeCharacter or HandleKey, which change the text, the caret and the first
 * visible index; UpdateVisibleText then cuts the visible part and hands it to the text static, and
 * Render draws that with the caret behind the right number of characters. The caret and first
 * visible index count from the start of the whole text, not of the visible part. Code that changes
 * any of the three has to call UpdateVisibleText afterwards, or the static keeps showing the old
 * stretch.
 */
#include "engine/gui/GUIEditBox.h"

#include "engine/core/cApplication.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/FontTable.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIStatic.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderObject.h"
#include "engine/sound/cSoundManager.h"
#include "platform/KeyCodes.h"

#include <algorithm>
#include <cmath>

namespace {

// The view jumps forward by at most this many characters when the caret runs off its end,
// and back by as many when the caret reaches its start.
constexpr std::int32_t kScrollStep = 5;
constexpr float kCaretPhaseSeconds = 0.4f;

} // namespace

GUIEditBox::GUIEditBox(const std::string& name, GUIWindow* parent)
    : GUIWindow(name, parent)
{
    m_events["on_change"] = Handler();
    // Both statics must exist before a property is set, since the font and caret setters write
    // straight into them.
    m_text_static = new GUIStatic("static", this);
    m_cursor_static = new GUIStatic("cursor", this);
    m_cursor_static->SetText(WString(1, m_cursor_char));
    m_typing_sound.Load("audio\\game\\text");
    PropertyMap& properties = GetProperties();
    properties.BindFunctions<std::string>(
        "text", MakeDelegate(this, &GUIEditBox::GetTextText), MakeDelegate(this, &GUIEditBox::OnText));
    properties.BindFunctions<int>(
        "font_id", MakeDelegate(this, &GUIEditBox::GetFontId), MakeDelegate(this, &GUIEditBox::OnFontId));
    properties.BindFunctions<std::string>(
        "font_color", MakeDelegate(this, &GUIEditBox::GetFontColor), MakeDelegate(this, &GUIEditBox::OnFontColor));
    properties.BindFunctions<std::string>(
        "text_offset", MakeDelegate(this, &GUIEditBox::GetTextOffset), MakeDelegate(this, &GUIEditBox::OnTextOffset));
    properties.BindValue<int>("text_length", &m_length_limit);
    properties.BindValue<float>("text_width", &m_text_width);
    properties.BindFunctions<std::string>(
        "cursor_char", MakeDelegate(this, &GUIEditBox::GetCursorChar), MakeDelegate(this, &GUIEditBox::OnCursorChar));
}

GUIEditBox::~GUIEditBox()
{
    m_typing_sound.Reset();
}

// The id is stored in the statics, not here. Both get the same one, so that the caret is drawn in
// the font that Width measures it with.
void GUIEditBox::OnFontId(const int& id)
{
    const std::string text = std::to_string(id);
    m_text_static->SetProperty("font_id", text);
    m_cursor_static->SetProperty("font_id", text);
}

void GUIEditBox::GetFontId(int& id)
{
    id = StringToInt(m_text_static->GetProperty("font_id"));
}

void GUIEditBox::OnFontColor(const std::string& text)
{
    // A component that StringToFloats does not write ends up as 0, alpha included.
    float rgba[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    StringToFloats(text, rgba, 4);
    m_font_color = Color { rgba[0], rgba[1], rgba[2], rgba[3] };
}

void GUIEditBox::GetFontColor(std::string& text)
{
    char buffer[256];
    FormatString256(buffer, "%f %f %f %f", static_cast<double>(m_font_color.r), static_cast<double>(m_font_color.g),
        static_cast<double>(m_font_color.b), static_cast<double>(m_font_color.a));
    text = buffer;
}

void GUIEditBox::OnTextOffset(const std::string& text)
{
    m_text_offset[0] = 0.0f;
    m_text_offset[1] = 0.0f;
    StringToFloats(text, m_text_offset, 2);
}

void GUIEditBox::GetTextOffset(std::string& text)
{
    char buffer[256];
    FormatString256(buffer, "%f %f", static_cast<double>(m_text_offset[0]), static_cast<double>(m_text_offset[1]));
    text = buffer;
}

// Only the first character counts; an empty text keeps the old caret.
void GUIEditBox::OnCursorChar(const std::string& text)
{
    const WString wide = ToWide(text);
    if (wide.empty())
        return;
    m_cursor_char = wide[0];
    m_cursor_static->SetText(WString(1, m_cursor_char));
}

void GUIEditBox::GetCursorChar(std::string& text)
{
    text = ToUtf8(WString(1, m_cursor_char));
}

// Looked up afresh on each call, so a font put into the table later, or replaced there, takes
// effect without telling the box.
GUIFont* GUIEditBox::Font() const
{
    return FindFont(StringToInt(m_text_static->GetProperty("font_id")));
}

float GUIEditBox::Width(const WString& text) const
{
    const GUIFont* font = Font();
    return font != nullptr ? font->MeasureWidth(text) : 0.0f;
}

WString GUIEditBox::Sub(std::int32_t first, std::int32_t count) const
{
    if (first < 0 || first >= Length() || count <= 0)
        return WString();
    return m_text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
}

WString GUIEditBox::CursorText() const
{
    return m_cursor_static->GetText();
}

// Moves the view forward only, one character at a time, until the text up to the caret plus the
// caret itself fits. With characters and caret 10 wide, a width of 50 and the caret at 12, a view
// starting at 0 stops at 8: four characters and the caret make 50. Callers that may need an
// earlier start set m_first_visible back first.
void GUIEditBox::ScrollToCaret()
{
    // Stops at the caret: a caret wider than the whole width would otherwise never fit.
    const WString cursor = CursorText();
    while (m_first_visible < m_caret && Width(Sub(m_first_visible, m_caret - m_first_visible) + cursor) > m_text_width)
        ++m_first_visible;
}

// Keeps the longest beginning that fits: the first length i that is too wide is cut to i - 1,
// which leaves nothing if even one character is too wide. Without a font each width is 0 and
// nothing is cut.
void GUIEditBox::UpdateVisibleText()
{
    WString visible = Sub(m_first_visible, Length() - m_first_visible);
    if (Width(visible) > m_text_width) {
        for (std::int32_t i = 1; i <= static_cast<std::int32_t>(visible.size()); ++i) {
            if (Width(visible.substr(0, static_cast<std::size_t>(i))) > m_text_width) {
                visible.resize(static_cast<std::size_t>(i - 1));
                break;
            }
        }
    }
    m_text_static->SetText(visible);
}

// Steps the caret right and jumps the view if the caret would leave it. The caret and view are
// first set to the end of the text so that ScrollToCaret can work out at_end, then set to their
// real values. With 20 characters and a caret all 10 wide and a width of 100, going from 8 to 9
// measures 110, so the view moves from 0 to min(5, 11, 9) = 5.
void GUIEditBox::AdvanceCaret()
{
    const std::int32_t c = m_caret;
    if (c >= Length())
        return;
    const std::int32_t s = m_first_visible;
    // The first visible index that shows the caret at the end, for the bound of the jump.
    m_caret = std::min(Length(), Limit() - 1);
    m_first_visible = 0;
    ScrollToCaret();
    const std::int32_t at_end = m_first_visible;
    m_caret = std::min(c + 1, Limit() - 1);
    // In a box narrower than the jump, the jump stops at the caret so that it stays in view.
    if (Width(Sub(s, m_caret - s + 1) + CursorText()) > m_text_width)
        m_first_visible = std::min({ s + kScrollStep, at_end, m_caret });
    else
        m_first_visible = s;
}

// Acts only when the caret stands on the first visible character: with both at 8 the view goes
// back to 3, which shows the text before the caret again. ScrollToCaret then moves it forward if
// the caret no longer fits.
void GUIEditBox::MoveViewBack()
{
    if (m_caret != m_first_visible)
        return;
    m_first_visible = std::max(0, m_first_visible - kScrollStep);
    ScrollToCaret();
}

// The caret and view are reset even for an equal text; only the event depends on a change. It
// fires last, so a handler finds the box up to date.
void GUIEditBox::SetText(const WString& text)
{
    const bool changed = text != m_text;
    m_text = text;
    m_caret = std::min(Length(), Limit() - 1);
    m_first_visible = 0;
    ScrollToCaret();
    UpdateVisibleText();
    if (changed)
        FireEvent("on_change");
}

// Space is accepted even if the font has no picture for it. A full box still takes characters in
// overwrite mode while the caret is inside the text, because the length stays the same.
bool GUIEditBox::TypeCharacter(char16_t c)
{
    const GUIFont* font = Font();
    if (font == nullptr || (!font->HasCharacter(c) && c != u' '))
        return false;
    const bool full = Length() >= Limit();
    if (m_caret >= Length()) {
        if (full)
            return false;
        m_text.push_back(c);
    } else if (m_overwrite) {
        m_text[static_cast<std::size_t>(m_caret)] = c;
    } else {
        if (full)
            return false;
        m_text.insert(static_cast<std::size_t>(m_caret), 1, c);
    }
    AdvanceCaret();
    return true;
}

bool GUIEditBox::HandleKey(char16_t key)
{
    switch (key) {
    case platform::VK_CODE_BACK:
        if (m_caret <= 0)
            return false;
        // At the limit the caret rests before the last character, which backspace then takes.
        if (Length() >= Limit() && m_caret == Length() - 1) {
            // With a limit of 5 and 5 characters the caret rests at 4. This leaves 4 characters
            // and the caret at 4, now behind the last one, so the next backspace takes the
            // ordinary path.
            m_text.pop_back();
        } else {
            m_text.erase(static_cast<std::size_t>(m_caret - 1), 1);
            --m_caret;
            MoveViewBack();
        }
        return true;
    case platform::VK_CODE_END:
        m_caret = std::min(Length(), Limit() - 1);
        ScrollToCaret();
        return false;
    case platform::VK_CODE_HOME:
        m_caret = 0;
        m_first_visible = 0;
        return false;
    case platform::VK_CODE_LEFT:
        if (m_caret > 0) {
            --m_caret;
            MoveViewBack();
        }
        return false;
    case platform::VK_CODE_RIGHT:
        AdvanceCaret();
        return false;
    case platform::VK_CODE_INSERT:
        m_overwrite = !m_overwrite;
        return false;
    case platform::VK_CODE_DELETE:
        if (m_caret >= Length())
            return false;
        m_text.erase(static_cast<std::size_t>(m_caret), 1);
        return true;
    default:
        return false;
    }
}

bool GUIEditBox::HandleInput()
{
    if (GUIWindow::HandleInput())
        return true;
    cApplication* app = cApplication::Instance();
    if (!IsEnabled() || !app->m_key_flag)
        return false;
    // The event depends on comparing texts, the sound on the edit itself: overwriting a letter
    // with the same letter plays the sound but raises no event.
    const WString before = m_text;
    const bool edited = app->m_char_flag ? TypeCharacter(app->m_key_char) : HandleKey(app->m_key_char);
    UpdateVisibleText();
    if (m_text != before)
        FireEvent("on_change");
    if (edited && m_typing_sound)
        cSoundManager::Instance()->Play(m_typing_sound, SoundLoop::Once);
    // The key counts as used even if it changed nothing, such as a refused character.
    return true;
}

bool GUIEditBox::Render()
{
    Vector3 base;
    Color colour = m_font_color;
    if (const RenderObject* model = GetVisual().GetModel()) {
        base = model->m_box.GetWorldMin();
        colour.a *= GetVisual().GetColor().a;
    }
    m_text_static->SetColor(colour, true);
    m_cursor_static->SetColor(colour, true);

    RenderSystem* system = RenderManager::Instance()->GetRenderSystem();
    // Sets the transform for the next static drawn, so it has to run before each Render; x is the
    // distance from the start of the visible text.
    auto place = [&](float x) {
        Matrix4 shift;
        shift.MakeTranslation(Vector3(m_text_offset[0] + x + base.x, m_text_offset[1] + base.y, base.z));
        Matrix4 world;
        GetWorldMatrix().Multiply(world, shift);
        system->SetWorldTransform(world);
    };
    place(0.0f);
    m_text_static->Render();

    const cTimer* clock = cTimerManager::Instance()->GetMainTimer();
    if (IsEnabled() && Font() != nullptr && clock != nullptr) {
        // Even phases show the caret: 0.5 s gives phase 1 and hides it, 0.9 s gives phase 2 and
        // shows it.
        const auto phase = static_cast<long long>(std::floor(clock->GetTime() / kCaretPhaseSeconds));
        if (phase % 2 == 0) {
            const WString& visible = m_text_static->GetText();
            // Turns the caret's index in the whole text into a count of visible characters: caret
            // 9 in a view from 5 stands behind 4 of them.
            const auto shown = static_cast<std::size_t>(std::max(0, m_caret - m_first_visible));
            place(Width(visible.substr(0, std::min(shown, visible.size()))));
            m_cursor_static->Render();
        }
    }
    return true;
}
