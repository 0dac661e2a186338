/*
 * Adapts the shared bomb layer to bomb 3 by giving it the kind's data, its two ways of copying and
 * its explosion.
 */
#pragma once

#include "game/board/ChipBombLayer.h"

// Bomb 3 on a chip.
class ChipBombDiscard final : public ChipBombLayer
{
public:
    static const ChipBombKind kKind;

    // The prototype.
    ChipBombDiscard()
        : ChipBombLayer(kKind)
    {}
    ChipItem* Clone(const int* attributes) override { return new ChipBombDiscard(*this, attributes); }

private:
    ChipBombDiscard(const ChipBombDiscard& prototype, const int* attributes)
        : ChipBombLayer(prototype, attributes)
    {}
    ChipBombDiscard(const ChipBombDiscard& detonating, Detached)
        : ChipBombLayer(detonating, Detached {})
    {}

    // The copy is made from this layer, not the prototype, so it keeps the model set in use.
    ChipBombLayer* MakeDetached() const override { return new ChipBombDiscard(*this, Detached {}); }
    void Explode(Chip& chip, const float position[2], float reach) override;
};
