/*
 * Adapts the shared bomb layer to bomb 2 by giving it the kind's data, its two ways of copying and
 * its explosion.
 */
#pragma once

#include "game/board/ChipBombLayer.h"

// Bomb 2 on a chip.
class ChipBombCross final : public ChipBombLayer
{
public:
    static const ChipBombKind kKind;

    // The prototype.
    ChipBombCross()
        : ChipBombLayer(kKind)
    {}
    ChipItem* Clone(const int* attributes) override { return new ChipBombCross(*this, attributes); }

private:
    ChipBombCross(const ChipBombCross& prototype, const int* attributes)
        : ChipBombLayer(prototype, attributes)
    {}
    ChipBombCross(const ChipBombCross& detonating, Detached)
        : ChipBombLayer(detonating, Detached {})
    {}

    // The empty Detached tag selects the copy that reads zeros instead of a chip's attributes.
    ChipBombLayer* MakeDetached() const override { return new ChipBombCross(*this, Detached {}); }
    void Explode(Chip& chip, const float position[2], float reach) override;
};
