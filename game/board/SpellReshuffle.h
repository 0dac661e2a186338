#pragma once

#include "game/board/Spell.h"

// The reshuffle totem: cast as soon as it is chosen; the higher its level, the more the
// reshuffle cleans the board up.
class SpellReshuffle final : public Spell
{
public:
    explicit SpellReshuffle(Selector* selector);

    void Activate() override;
    void Apply() override;
};
