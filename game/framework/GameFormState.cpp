/*
 * Polls the bound form for a requested state after the base update and passes it to the owner;
 * without a form, updates do only the base work.
 */
#include "game/framework/GameFormState.h"

#include "game/framework/GameForm.h"

namespace GameFramework {

GameFormState::GameFormState(const GameStateOwner& owner, GameForm* form)
    : GameState(owner)
{
    SetWindow(form);
}

GameFormState::~GameFormState() = default;

void GameFormState::Update(float dt)
{
    GameState::Update(dt);
    if (m_form != nullptr && m_form->GetRequestedState() != nullptr)
        m_owner.SwitchTo(m_form->GetRequestedState());
}

void GameFormState::Enter()
{
    if (m_form != nullptr)
        m_form->Show();
}

void GameFormState::Leave()
{
    if (m_form != nullptr)
        m_form->Hide();
}

void GameFormState::SetWindow(GameForm* form)
{
    m_form = form;
    // Only the visibility changes; the form's own state stays as it was.
    if (form != nullptr)
        form->SetVisible(false);
}

} // namespace GameFramework
