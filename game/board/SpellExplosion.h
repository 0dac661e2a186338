#pragma once

#include "game/board/SpellTargeted.h"

// The explosion totem: a blast at the target with the reach of its level.
class SpellExplosion final : public SpellTargeted
{
public:
    explicit SpellExplosion(Selector* selector);

    void Apply() override;
};
