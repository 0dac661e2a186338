/*
 * An idle state without a chip that names itself as both next and default.
 */
#include "game/board/ChipNone.h"

#include "game/board/Chip.h"

ChipNone::ChipNone()
    : ChipState(nullptr, nullptr)
{
    m_next = this;
    m_default = this;
}

int ChipNone::GetId() const
{
    return kChipStateNone;
}
