#pragma once

#include "game/framework/GameMenuBase.h"

namespace GameFramework {

// The framework's help page, a sub-screen of the main menu: "return_btn" requests the return
// state.
class GameHelp : public GameMenuBase
{
public:
    explicit GameHelp(GameState* returnState);
    ~GameHelp() override;

    void OnReturn(GUIWindow*);

protected:
    // For screens that close the same way under their own name and layout.
    GameHelp(const std::string& name, GameState* returnState);

    GameState* m_return_state { nullptr };
};

} // namespace GameFramework
