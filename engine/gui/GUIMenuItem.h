#pragma once

#include "engine/core/StringUtils.h"
#include "engine/core/Vector3.h"
#include "engine/gui/GUIWindow.h"

#include <cstdint>
#include <memory>
#include <string>

class RenderObject;

// "menuitem": one line of text in "font_id", shown in "select_font_id" while the cursor is
// over it or while it is selected. A release over it selects it (unselecting its siblings
// through their "menu_select") and fires "on_click"; with "never_select" it clicks without
// becoming selected. A background model from the GUI system's registry ("model") is drawn only
// while the item is selected and gives the item its area and its animation time.
//
// On a menu item "model", "shader", "color" and "uv" address the background. The text model is
// rewritten only at a rebuild, inside the render pass.
class GUIMenuItem final : public GUIWindow
{
public:
    GUIMenuItem(const std::string& name, GUIWindow* parent);
    ~GUIMenuItem() override;

    // The background's box with a background, else the text's extents.
    Vector3 GetReferenceSize() const override;
    const char* GetTypeName() const override { return "menuitem"; }
    bool Update() override;
    bool HandleInput() override;
    // An empty text draws nothing but the selected background.
    bool Render() override;
    // Rebuilds the text when marked and places it, on the background when there is one.
    void SetWorldTransform() override;

    void SetMenuSelect(const bool& selected);
    void SetModel(const std::string& name);

    bool IsSelected() const { return m_selected; }
    std::int32_t GetCurrentFontId() const { return m_current_font_id; }
    const WString& GetText() const { return m_text; }
    bool IsRebuildPending() const { return m_rebuild; }
    RenderObject* GetTextModel() const { return m_text_model.get(); }
    const GUIWindowVisual& GetBackground() const { return m_background; }

private:
    void OnText(const std::string& text);
    void OnTextId(const std::string& id);
    void OnFontId(const int& id);
    void OnSelectFontId(const int& id);
    void OnModel(const std::string& name) { SetModel(name); }

    // Binds "model", "shader", "color" and "uv" again, over the window's own visual.
    GUIWindowVisual m_background;
    bool m_selected { false };
    WString m_text;
    std::string m_text_id;
    bool m_rebuild { false };
    bool m_hovered { false };
    bool m_never_select { false };
    Matrix4 m_text_matrix;
    std::int32_t m_current_font_id { 0 };
    std::int32_t m_font_id { 0 };
    std::int32_t m_select_font_id { 0 };
    Vector3 m_text_extents;
    std::unique_ptr<RenderObject> m_text_model;
};
