/*
 * Wires the "ok" button to the "on_ok" entry of m_events, bound once by reference in the
 * constructor.
 */
#include "game/framework/GameOkBox.h"

#include "game/framework/MessageBoxes.h"

namespace GameFramework {

GameOkBox::GameOkBox()
    : m_on_ok(m_events["on_ok"])
{
    SetLayout("gui\\windows\\ok_small_window");
    SetChildEvent("ok", "on_click", MakeDelegate(this, &GameOkBox::OnOk));
}

GameOkBox::~GameOkBox()
{
    ForgetMessageBox(this);
}

} // namespace GameFramework
