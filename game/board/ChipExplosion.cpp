#include "game/board/ChipExplosion.h"

#include "game/board/Cell.h"
#include "game/board/Chip.h"

#include <algorithm>
#include <cmath>

ChipExplosion::ChipExplosion(const float centre[2], float reach)
    : m_reach(reach)
    , m_centre { centre[0], centre[1] }
{}

std::vector<ChipExplosion::Target> ChipExplosion::CollectTargets(const std::vector<Cell*>& cells) const
{
    std::vector<Target> targets;
    for (Cell* cell : cells) {
        const float distance = std::hypot(cell->GetX() - m_centre[0], cell->GetY() - m_centre[1]);
        if (distance < m_reach)
            targets.push_back({ distance, cell });
    }
    std::sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) { return a.distance < b.distance; });
    return targets;
}

Chip* ChipExplosion::ReachableChip(const Cell* cell)
{
    Chip* chip = cell->GetChip();
    if (chip == nullptr || chip->IsFree() || !chip->IsVisible() || chip->IsMarked())
        return nullptr;
    const int state = chip->GetStateId();
    return state == kChipStateNone || state == kChipStateMove ? chip : nullptr;
}

void ChipExplosion::Reach(Chip& chip, int reason)
{
    chip.SetMarked(true);
    chip.SetDestroyReason(reason);
    chip.StartScore();
}
