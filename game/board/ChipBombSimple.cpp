#include "game/board/ChipBombSimple.h"

#include "game/board/ChipManager.h"
#include "game/board/ParticleManager.h"

namespace {
constexpr int kBlastEffect = 2;
} // namespace

const ChipBombKind ChipBombSimple::kKind { 1, 0,
    { "chips\\chip_explosive_1", "chips\\chip_explosive_2", "chips\\chip_explosive_3" }, "audio\\game\\appear_simple",
    "audio\\game\\powerup_simple" };

void ChipBombSimple::Explode(Chip&, const float position[2], float reach)
{
    ChipManager::Instance()->AddSimpleExplosion(position, reach);
    ParticleManager::Instance()->StartAt(kBlastEffect, Vector2 { position[0], position[1] });
}
