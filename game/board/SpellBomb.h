#pragma once

#include "game/board/SpellTargeted.h"

// The bomb totem: the target chip is destroyed outright, whatever layers it has. Below the top
// level it refuses tough chips, and at the lowest also chips with a key.
class SpellBomb final : public SpellTargeted
{
public:
    explicit SpellBomb(Selector* selector);

    void Apply() override;
    bool CanCast() override;
};
