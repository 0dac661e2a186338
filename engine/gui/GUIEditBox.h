#pragma once

#include "engine/core/Color.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"

#include <cstdint>

class GUIFont;
class GUIStatic;

// "editbox": a one-line text field. It shows the part of its text that fits "text_width"
// through its child static "static" and a blinking caret through its child static "cursor",
// takes typed characters and editing keys from the application's key record, refuses
// characters beyond "text_length", plays its typing sound and raises "on_change" whenever the
// text changes.
//
// It has no focus of its own: the first enabled, visible edit box the input recursion reaches
// takes every key of the frame. The mouse does not move the caret. Without a font under its
// "font_id" it ignores characters and shows no caret.
class GUIEditBox final : public GUIWindow
{
public:
    GUIEditBox(const std::string& name, GUIWindow* parent);
    ~GUIEditBox() override;

    const char* GetTypeName() const override { return "editbox"; }
    bool HandleInput() override;
    // Draws only the two statics: the text at "text_offset" from the box's corner, the caret
    // 0.4 s on and 0.4 s off in step with the frame clock.
    bool Render() override;

    // Kept whole even beyond the limit; the caret goes to the end (or the limit's last place).
    void SetText(const WString& text);

    const WString& GetText() const { return m_text; }
    std::int32_t GetCaret() const { return m_caret; }
    std::int32_t GetFirstVisible() const { return m_first_visible; }
    bool IsOverwrite() const { return m_overwrite; }
    GUIStatic* GetTextStatic() const { return m_text_static; }
    GUIStatic* GetCursorStatic() const { return m_cursor_static; }

private:
    // A limit below 1 counts as 1, so the caret's last place is never negative.
    std::int32_t Limit() const { return m_length_limit < 1 ? 1 : m_length_limit; }
    std::int32_t Length() const { return static_cast<std::int32_t>(m_text.size()); }
    GUIFont* Font() const;
    // 0 without a font.
    float Width(const WString& text) const;
    WString Sub(std::int32_t first, std::int32_t count) const;
    WString CursorText() const;
    void ScrollToCaret();
    void UpdateVisibleText();
    void AdvanceCaret();
    void MoveViewBack();
    // True when the text was edited.
    bool TypeCharacter(char16_t c);
    bool HandleKey(char16_t key);

    void OnText(const std::string& text) { SetText(ToWide(text)); }
    void GetTextText(std::string& text) { text = ToUtf8(m_text); }
    void OnFontId(const int& id);
    void GetFontId(int& id);
    void OnFontColor(const std::string& text);
    void GetFontColor(std::string& text);
    void OnTextOffset(const std::string& text);
    void GetTextOffset(std::string& text);
    void OnCursorChar(const std::string& text);
    void GetCursorChar(std::string& text);

    cResourcePtr<cSoundResource> m_typing_sound;
    WString m_text;
    // Children, deleted with the tree.
    GUIStatic* m_text_static { nullptr };
    GUIStatic* m_cursor_static { nullptr };
    float m_text_offset[2] { 1.0f, 1.0f };
    std::int32_t m_length_limit { 255 };
    float m_text_width { 300.0f };
    char16_t m_cursor_char { u'_' };
    Color m_font_color { 1.0f, 1.0f, 1.0f, 1.0f };
    bool m_overwrite { false };
    std::int32_t m_caret { 0 };
    std::int32_t m_first_visible { 0 };
};
