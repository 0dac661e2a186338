#include "game/screens/DialogScreen.h"

DialogScreen::DialogScreen(GUIWindow* owner)
    : GameMenuBase("dialogs", nullptr)
    , m_owner(owner)
{
    // Without a layout nothing hides it yet.
    SetState(HIDDEN);
}

DialogScreen::~DialogScreen() = default;

void DialogScreen::Show()
{
    GameMenuBase::Show();
    Hide();
    SetState(HIDDEN);
}
