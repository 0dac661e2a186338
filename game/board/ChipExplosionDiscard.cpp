#include "game/board/ChipExplosionDiscard.h"

#include "game/board/Chip.h"

bool ChipExplosionDiscard::Takes(const Chip& chip) const
{
    return chip.GetAttribute(kChipColour) == m_colour;
}

int ChipExplosionDiscard::Reason() const
{
    return kDestroyDiscardExplosion;
}
