#pragma once

#include "game/board/SpellTargeted.h"

// The discard totem: every chip of the target's colour within the reach of its level goes.
class SpellDiscard final : public SpellTargeted
{
public:
    explicit SpellDiscard(Selector* selector);

    void Apply() override;
};
