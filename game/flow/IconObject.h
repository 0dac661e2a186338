#pragma once

#include "engine/gui/GUIWindow.h"

#include <string>

// "icon": one cell of a texture grid shown on a model, for icons kept side by side in one
// texture. "model" names the GUI model, "icon_width" and "icon_height" the grid's columns and
// rows (at least 1), "icon" the cell. A grid size given before the model is applied when the
// model arrives; a cell needs the model to exist.
class IconObject final : public GUIWindow
{
public:
    IconObject(const std::string& name, GUIWindow* parent);
    ~IconObject() override;

    const char* GetTypeName() const override { return "icon"; }

    int GetIconWidth() const { return m_icon_width; }
    int GetIconHeight() const { return m_icon_height; }

private:
    void GetModelName(std::string& name);
    void OnModel(const std::string& name);
    void GetIconWidthValue(int& value) { value = m_icon_width; }
    void OnIconWidth(const int& value);
    void GetIconHeightValue(int& value) { value = m_icon_height; }
    void OnIconHeight(const int& value);
    void GetIcon(int& value);
    void OnIcon(const int& value);
    void ApplyGrid();

    int m_icon_width { 1 };
    int m_icon_height { 1 };
};

// The factory's creator of "icon".
GUIWindow* CreateIconWindow(const std::string& name, GUIWindow* parent);
