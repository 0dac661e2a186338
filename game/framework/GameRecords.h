#pragma once

#include "game/framework/GameHelp.h"

namespace GameFramework {

// The high-score screen's frame: "ok" requests the return state, and the hide that follows
// fires "on_return" with the screen. Its owner writes the table into it.
class GameRecords : public GameHelp
{
public:
    explicit GameRecords(GameState* returnState);
    ~GameRecords() override;

    // Drawn after the other windows of its parent.
    void Show() override;
    void Hide() override;

private:
    Handler& m_on_return;
};

} // namespace GameFramework
