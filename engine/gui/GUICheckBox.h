#pragma once

#include "engine/gui/GUIButton.h"

// "checkbox": a button whose completed click inverts "checked"; the "on_click" handler already
// sees the new value.
class GUICheckBox final : public GUIButton
{
public:
    GUICheckBox(const std::string& name, GUIWindow* parent);

    const char* GetTypeName() const override { return "checkbox"; }
    bool HandleInput() override;
    int GetState() const override;

    bool IsChecked() const { return m_checked; }

private:
    bool m_checked { false };
};
