#pragma once

#include "game/board/ChipExplosionSimple.h"

// The simple blast, taking only chips of one colour.
class ChipExplosionDiscard final : public ChipExplosionSimple
{
public:
    ChipExplosionDiscard(int colour, const float centre[2], float reach)
        : ChipExplosionSimple(centre, reach)
        , m_colour(colour)
    {}

    int GetColour() const { return m_colour; }

private:
    bool Takes(const Chip& chip) const override;
    int Reason() const override;

    int m_colour { 0 };
};
