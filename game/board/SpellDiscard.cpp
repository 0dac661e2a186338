/*
 * Turns the landed strike into a discard explosion, taking colour and position from the chip now
 * in the target cell and the reach from the selector's upgrade value; without a chip nothing
 * explodes.
 */
#include "game/board/SpellDiscard.h"

#include "game/board/Chip.h"
#include "game/board/ChipManager.h"
#include "game/board/Selector.h"

namespace {

constexpr int kTotem = 0;

} // namespace

SpellDiscard::SpellDiscard(Selector* selector)
    : SpellTargeted("god_0", "audio\\game\\totem_discard", "audio\\game\\totem_discard_explosion", kTotem, selector)
{}

void SpellDiscard::Apply()
{
    const Chip* chip = Land();
    if (chip == nullptr)
        return;
    const Vector3 position = chip->GetPosition();
    const float at[2] { position.x, position.y };
    ChipManager::Instance()->AddDiscardExplosion(
        chip->GetAttribute(kChipColour), at, m_selector->GetUpgradeValue(kTotem));
}
