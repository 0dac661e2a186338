/*
 * Chooses the cell the bomb may strike at its grade and removes the chip there once the strike
 * lands. CanCast both picks and vets the target, so it changes m_target and the hint; Apply then
 * works on whatever chip that cell holds at landing.
 */
#include "game/board/SpellBomb.h"

#include "game/board/Cell.h"
#include "game/board/Chip.h"
#include "game/board/ChipManager.h"
#include "game/board/ParticleManager.h"
#include "game/board/Selector.h"

namespace {

constexpr int kTotem = 2;
constexpr int kDestroyEffect = 6;
constexpr int kAnyChipAllowance = 3;

} // namespace

SpellBomb::SpellBomb(Selector* selector)
    : SpellTargeted("god_2", "audio\\game\\totem_destroy", "audio\\game\\totem_destroy_explosion", kTotem, selector)
{}

bool SpellBomb::CanCast()
{
    const int grade = GetGrade();
    m_target = m_selector->FindSpellTarget(grade);
    if (m_target != nullptr) {
        const Chip* chip = m_target->GetChip();
        // A chip with a key but not tough passes from grade 1, a tough one from grade 2. Clearing
        // m_target is what makes the cast fail.
        if ((chip->GetAttribute(kChipTough) != 0 && grade < 2) || (chip->GetAttribute(kChipKey) != 0 && grade < 1)) {
            m_hint_kind = kBombRefusedHint;
            m_target = nullptr;
        }
    } else if (m_selector->FindSpellTarget(kAnyChipAllowance) != nullptr) {
        m_hint_kind = kBombRefusedHint;
    }
    return m_target != nullptr;
}

void SpellBomb::Apply()
{
    Chip* chip = Land();
    if (chip == nullptr)
        return;
    // Read before DestroyChip, so the effect does not depend on the chip afterwards.
    const Vector3 position = chip->GetPosition();
    ChipManager::Instance()->DestroyChip(chip);
    ParticleManager::Instance()->StartAt(kDestroyEffect, Vector2 { position.x, position.y });
}
