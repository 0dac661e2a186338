/*
 * Supplies the scenes and sounds of bomb 2 and turns its detonation into a cross explosion centred
 * on the chip.
 */
#include "game/board/ChipBombCross.h"

#include "game/board/ChipManager.h"

const ChipBombKind ChipBombCross::kKind { 2, 1,
    { "chips\\chip_linear_1", "chips\\chip_linear_2", "chips\\chip_linear_3" }, "audio\\game\\appear_linear",
    "audio\\game\\powerup_linear" };

void ChipBombCross::Explode(Chip& chip, const float*, float reach)
{
    ChipManager::Instance()->AddCrossExplosion(&chip, reach);
}
