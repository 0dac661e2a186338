/*
 * Makes a button one of a group: checking it, by property or by click, clears "radio" on its
 * siblings.
 */
#include "engine/gui/GUIRadioButton.h"

namespace {

using NoBoolGetter = cSharedPtr<cDelegate<bool&>>;

} // namespace

GUIRadioButton::GUIRadioButton(const std::string& name, GUIWindow* parent)
    : GUIButton(name, parent)
{
    GetProperties().BindFunctions<bool>("radio", NoBoolGetter(), MakeDelegate(this, &GUIRadioButton::SetRadio));
}

void GUIRadioButton::SetRadio(const bool& checked)
{
    // Only checking reaches the siblings, so the "false" they receive goes no further.
    if (checked && GetParent() != nullptr) {
        // Copied: a sibling's "radio" may be any game type's setter.
        const std::vector<GUIWindow*> siblings = GetParent()->GetChildren();
        for (GUIWindow* sibling : siblings) {
            if (sibling != this)
                sibling->SetProperty("radio", "false");
        }
    }
    m_checked = checked;
}

bool GUIRadioButton::HandleInput()
{
    // The base runs first, so the click test sees this pass's input. Clicking a checked button
    // leaves it checked.
    const bool result = GUIButton::HandleInput();
    if (IsClickCompleted() && !m_checked && GetParent() != nullptr)
        SetRadio(true);
    return result;
}

int GUIRadioButton::GetState() const
{
    return CheckedFrame(GUIButton::GetState(), m_checked);
}
