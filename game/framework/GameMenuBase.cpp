/*
 * Chains menus by input capture: each keeps the holder it found in Show for its own Hide.
 */
#include "game/framework/GameMenuBase.h"

namespace GameFramework {

GameMenuBase::GameMenuBase(const std::string& name, GUIWindow* parent)
    : GameForm(name, parent)
{}

GameMenuBase::~GameMenuBase() = default;

void GameMenuBase::Show()
{
    GameForm::Show();
    if (GetParent() != nullptr)
        m_previous_capture = GetParent()->GetCapturedChild();
    SetCapture(this);
    SetColor(Color { 1.0f, 1.0f, 1.0f, 1.0f }, true);
}

void GameMenuBase::Hide()
{
    GameForm::Hide();
    // m_previous_capture is the menu itself if it was never shown or already held the capture;
    // then nothing is given back.
    if (m_previous_capture != this && GetParent() != nullptr)
        GetParent()->SetCapture(m_previous_capture);
}

} // namespace GameFramework
