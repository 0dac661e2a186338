#pragma once

#include "engine/core/StringUtils.h"
#include "engine/core/Vector3.h"
#include "engine/gui/GUIWindow.h"

#include <cstdint>
#include <memory>
#include <string>

class RenderObject;

// "static": one line of text in a font of the font table, drawn in a text model of its own
// that is rewritten only when the text or the font id changes.
//
// With a helper (a model a scene published) the text sits at the helper's box every frame and
// wraps and aligns within it; with scaling on it grows with the box while the helper's
// "appear" plays. With "link" on, the static keeps the words that fit its width and passes the
// rest to the next sibling whose "link" is on, so that a paragraph runs through a column of
// statics; "last" then names the last one that received text.
class GUIStatic : public GUIWindow
{
public:
    GUIStatic(const std::string& name, GUIWindow* parent);
    ~GUIStatic() override;

    // The helper's box (its current one with scaling on, its mesh's without), or the GUI
    // camera's view without a helper.
    Vector3 GetReferenceSize() const override;
    const char* GetTypeName() const override { return "static"; }
    // False while the font id names no font and a rebuild waits.
    bool Update() override;
    // An empty static draws nothing, not even its children.
    bool Render() override;
    bool PlayAnimation(const std::string& name) override;

    void SetText(const WString& text);
    // Measures the helper's animation from start to end for scaling, then plays it.
    void SetAnimation(const std::string& name);
    void SetScaling(const bool& scaling);

    const WString& GetText() const { return m_text; }
    bool IsRebuildPending() const { return m_rebuild; }
    RenderObject* GetTextModel() const { return m_text_model.get(); }
    RenderObject* GetHelper() const { return m_helper; }
    const Vector3& GetTextExtents() const { return m_text_extents; }
    const Vector3& GetReferenceHalfExtents() const { return m_reference_half_extents; }

private:
    // Takes a run of blanks, one line feed, or a word off the front of `rest`.
    static WString NextToken(WString& rest);
    // Keeps what fits of `text` and hands the rest on to the next linked sibling.
    void WrapText(const WString& text);

    void OnText(const std::string& text) { SetText(ToWide(text)); }
    void GetTextText(std::string& text) { text = ToUtf8(m_text); }
    void OnTextId(const std::string& id);
    void GetTextId(std::string& text) { text.clear(); }
    void OnAnimation(const std::string& name) { SetAnimation(name); }
    void OnFontId(const int& id);
    void GetFontId(int& id) { id = m_font_id; }
    void OnHelper(const std::string& name);

    WString m_text;
    std::int32_t m_font_id { 0 };
    bool m_rebuild { false };
    bool m_link { false };
    bool m_scaling { false };
    std::unique_ptr<RenderObject> m_text_model;
    // The scene that published it owns it.
    RenderObject* m_helper { nullptr };
    Vector3 m_text_extents;
    Vector3 m_reference_half_extents;
};
