/*
 * Carries a single-target spell from choice to landing. CanCast stores the cell, Start fixes its
 * position and places the windows, OnWorking releases the fireballs and Update moves them. A
 * derived Apply calls Land to stop the flight and get the chip. The position is fixed at Start but
 * the chip is read only at Land, so the flight keeps its end point even if the cell empties
 * meanwhile.
 */
#include "game/board/SpellTargeted.h"

#include "game/board/Cell.h"
#include "game/board/Selector.h"
#include "game/flow/GamePanel.h"

namespace {

// Ice and stones too.
constexpr int kWidestAllowance = 3;

} // namespace

SpellTargeted::SpellTargeted(const std::string& formName, const std::string& castSound, const std::string& effectSound,
    int index, Selector* selector)
    : Spell(formName, castSound, index, selector)
{
    m_fireballs = Collect("fireball");
    m_spell_windows = Collect("spell");
    m_fireball_starts = StartPositions(m_fireballs);
    m_effect_sound = cResourcePtr<cSoundResource>(effectSound);
}

void SpellTargeted::OnWorking()
{
    m_flying = true;
}

bool SpellTargeted::CanCast()
{
    m_target = m_selector->FindSpellTarget(kWidestAllowance);
    return m_target != nullptr;
}

void SpellTargeted::Start()
{
    Spell::Start();
    PlaceWindows(m_fireballs, Vector3 {});
    m_target_position = m_target != nullptr ? m_target->GetPosition() : Vector3 {};
    // Puts the spell windows and the fireballs' end point at depth zero, whatever the cell's own
    // depth.
    m_target_position.z = 0.0f;
    PlaceWindows(m_spell_windows, m_target_position);
    m_flying = false;
}

void SpellTargeted::Update()
{
    Spell::Update();
    if (m_flying)
        FlyWindows(m_fireballs, m_fireball_starts, m_target_position);
}

Chip* SpellTargeted::Land()
{
    m_flying = false;
    if (GamePanel::Exists())
        GamePanel::Instance()->ShakeScreen();
    // Chips and explosions run on while the spell is cast: its chip may be gone by now.
    return m_target != nullptr ? m_target->GetChip() : nullptr;
}
