#include "engine/gui/GUICheckBox.h"

GUICheckBox::GUICheckBox(const std::string& name, GUIWindow* parent)
    : GUIButton(name, parent)
{
    GetProperties().BindValue<bool>("checked", &m_checked);
}

bool GUICheckBox::HandleInput()
{
    // Inverted first so that the "on_click" handler sees the new value; put back unless a
    // click completed.
    m_checked = !m_checked;
    const bool result = GUIButton::HandleInput();
    if (!IsClickCompleted())
        m_checked = !m_checked;
    return result;
}

int GUICheckBox::GetState() const
{
    return CheckedFrame(GUIButton::GetState(), m_checked);
}
