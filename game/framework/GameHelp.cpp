/*
 * Builds the help page and turns its return button into a state request for the bound
 * GameFormState.
 */
#include "game/framework/GameHelp.h"

namespace GameFramework {

GameHelp::GameHelp(GameState* returnState)
    : GameHelp("GameHelp", returnState)
{
    SetLayout("gui\\windows\\help");
    SetChildEvent("return_btn", "on_click", MakeDelegate(this, &GameHelp::OnReturn));
}

// Loads no layout and wires no button; a derived screen does both itself.
GameHelp::GameHelp(const std::string& name, GameState* returnState)
    : GameMenuBase(name, nullptr)
    , m_return_state(returnState)
{}

GameHelp::~GameHelp() = default;

void GameHelp::OnReturn(GUIWindow*)
{
    SetRequestedState(m_return_state);
}

} // namespace GameFramework
