/*
 * Binds the two buttons to the answer methods and, on destruction, has the shared pointer to the
 * box cleared so that nobody uses it afterwards.
 */
#include "game/framework/GameYesNoBox.h"

#include "game/framework/MessageBoxes.h"

namespace GameFramework {

GameYesNoBox::GameYesNoBox()
    : m_on_yes(m_events["on_yes"])
    , m_on_no(m_events["on_no"])
{
    SetLayout("gui\\windows\\yes_no_small_window");
    SetChildEvent("yes", "on_click", MakeDelegate(this, &GameYesNoBox::OnYes));
    SetChildEvent("no", "on_click", MakeDelegate(this, &GameYesNoBox::OnNo));
}

GameYesNoBox::~GameYesNoBox()
{
    ForgetMessageBox(this);
}

} // namespace GameFramework
