/*
 * Passes a switch request to the game first, else to the parent state, and runs the old
 * sub-state's Leave before the new one's Enter.
 */
#include "game/framework/GameState.h"

#include "game/framework/GameBase.h"

namespace GameFramework {

void GameStateOwner::SwitchTo(GameState* next) const
{
    if (game != nullptr)
        game->SetCurrentState(next);
    else if (parent != nullptr)
        parent->SetSubState(next);
}

GameState::GameState(const GameStateOwner& owner)
    : m_owner(owner)
{}

GameState::~GameState() = default;

void GameState::Update(float dt)
{
    if (m_sub_state != nullptr)
        m_sub_state->Update(dt);
}

void GameState::SetSubState(GameState* next)
{
    // Asking for the sub-state that is already active does nothing, so it is not left and entered
    // again.
    if (next == m_sub_state)
        return;
    if (m_sub_state != nullptr)
        m_sub_state->Leave();
    if (next == this) {
        m_sub_state = nullptr;
        return;
    }
    m_sub_state = next;
    if (next != nullptr)
        next->Enter();
}

} // namespace GameFramework
