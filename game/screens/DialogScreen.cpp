#include "game/screens/DialogScreen.h"

DialogScreen::DialogScreen(GUIWindow* owner)
    : GameMenuBase("dialogs", nullptr)
    , m_owner(owner)
{}

DialogScreen::~DialogScreen() = default;

void DialogScreen::Show()
{
    GameMenuBase::Show();
    Hide();
    SetState(HIDDEN);
}
