#pragma once

#include "game/framework/GameState.h"

namespace GameFramework {

// The state of one form: entering shows it, leaving hides it, and the form's request names
// the next state, asked for on every update until the form is shown again.
class GameFormState : public GameState
{
public:
    GameFormState(const GameStateOwner& owner, GameForm* form);
    ~GameFormState() override;

    bool HasWindow() const override { return m_form != nullptr; }
    void Update(float dt) override;
    void Enter() override;
    void Leave() override;
    // Binds the form and hides it at once.
    void SetWindow(GameForm* form) override;

private:
    // Not owned: the form lives in the window tree.
    GameForm* m_form { nullptr };
};

} // namespace GameFramework
