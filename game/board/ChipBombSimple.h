#pragma once

#include "game/board/ChipBombLayer.h"

// Bomb 1 on a chip.
class ChipBombSimple final : public ChipBombLayer
{
public:
    static const ChipBombKind kKind;

    // The prototype.
    ChipBombSimple()
        : ChipBombLayer(kKind)
    {}
    ChipItem* Clone(const int* attributes) override { return new ChipBombSimple(*this, attributes); }

private:
    ChipBombSimple(const ChipBombSimple& prototype, const int* attributes)
        : ChipBombLayer(prototype, attributes)
    {}
    ChipBombSimple(const ChipBombSimple& detonating, Detached)
        : ChipBombLayer(detonating, Detached {})
    {}

    ChipBombLayer* MakeDetached() const override { return new ChipBombSimple(*this, Detached {}); }
    void Explode(Chip& chip, const float position[2], float reach) override;
};
