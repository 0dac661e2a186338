/*
 * Supplies the scenes and sounds of bomb 3 and starts its discard explosion.
 */
#include "game/board/ChipBombDiscard.h"

#include "game/board/Chip.h"
#include "game/board/ChipManager.h"

const ChipBombKind ChipBombDiscard::kKind { 3, 2,
    { "chips\\chip_discard_1", "chips\\chip_discard_2", "chips\\chip_discard_3" }, "audio\\game\\appear_discard",
    "audio\\game\\powerup_discard" };

void ChipBombDiscard::Explode(Chip& chip, const float position[2], float reach)
{
    // The colour is still intact, since OnChipHit clears only the bomb attribute first.
    ChipManager::Instance()->AddDiscardExplosion(chip.GetAttribute(kChipColour), position, reach);
}
