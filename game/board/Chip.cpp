#include "game/board/Chip.h"

#include "game/board/Cell.h"
#include "game/board/Path.h"

#include <cassert>

Chip::~Chip()
{
    if (m_cell != nullptr && m_cell->GetChip() == this)
        m_cell->SetChip(nullptr);
}

void Chip::SetAttribute(int index, int value)
{
    assert(index >= 0 && index < kChipAttributeCount);
    m_attributes[index] = value;
}

void Chip::StartSwap(const Path&)
{
}

void Chip::StartUnswap(const Path&)
{
}

void Chip::StartMove(Path* path, const float*, const Vector2&, const Vector2&, bool)
{
    // The move state will own the path; until there is one, nobody does.
    delete path;
}
