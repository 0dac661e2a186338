#pragma once

#include "engine/gui/GUIButton.h"

// "radiobutton": a button with a check that is exclusive among its siblings. A completed click
// checks it after its "on_click" handler ran; clicking a checked one changes nothing.
class GUIRadioButton final : public GUIButton
{
public:
    GUIRadioButton(const std::string& name, GUIWindow* parent);

    const char* GetTypeName() const override { return "radiobutton"; }
    // The plain window's: a radio button keeps its hover until its next input call.
    bool Update() override { return GUIWindow::Update(); }
    bool HandleInput() override;
    int GetState() const override;

    // True unchecks every sibling (through their "radio" property) first.
    void SetRadio(const bool& checked);
    bool IsChecked() const { return m_checked; }

private:
    bool m_checked { false };
};
