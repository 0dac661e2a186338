/*
 * Binds the layout's "ok" child to the inherited OnReturn, and turns each Hide into one call of
 * the handler stored under "on_return".
 */
#include "game/framework/GameRecords.h"

namespace GameFramework {

GameRecords::GameRecords(GameState* returnState)
    : GameHelp("GameRecords", returnState)
    , m_on_return(m_events["on_return"])
{
    SetLayout("gui\\windows\\high_scores");
    SetChildEvent("ok", "on_click", MakeDelegate<GameHelp, GUIWindow*>(this, &GameHelp::OnReturn));
}

GameRecords::~GameRecords() = default;

void GameRecords::Show()
{
    GameMenuBase::Show();
    SetMoveToFront(false);
}

void GameRecords::Hide()
{
    GameMenuBase::Hide();
    // A copy, so the handler can rebind the event while it runs.
    const Handler run = m_on_return;
    if (run)
        run->Invoke(this);
}

} // namespace GameFramework
