#include "game/board/ChipExplosionSimple.h"

#include "engine/core/cTimerManager.h"
#include "game/board/CellManager.h"
#include "game/board/Chip.h"

ChipExplosionSimple::ChipExplosionSimple(const float centre[2], float reach)
    : ChipExplosion(centre, reach)
    , m_targets(CollectTargets(CellManager::Instance()->GetCells()))
{}

int ChipExplosionSimple::Reason() const
{
    return kDestroySimpleExplosion;
}

bool ChipExplosionSimple::Update()
{
    m_progress += cTimerManager::Instance()->dt * kFrontSpeed;
    for (const Target& target : m_targets) {
        if (target.distance > m_progress)
            break;
        if (Chip* chip = ReachableChip(target.cell); chip != nullptr && Takes(*chip))
            Reach(*chip, Reason());
    }
    return m_reach > m_progress;
}
