/*
 * Sets off a simple explosion where the strike lands, with the selector's upgrade value as its
 * reach, and starts a particle effect at the same point. The target chip is only read here; with
 * no chip left, neither happens.
 */
#include "game/board/SpellExplosion.h"

#include "game/board/Chip.h"
#include "game/board/ChipManager.h"
#include "game/board/ParticleManager.h"
#include "game/board/Selector.h"

namespace {

constexpr int kTotem = 1;
constexpr int kExplosionEffect = 5;

} // namespace

SpellExplosion::SpellExplosion(Selector* selector)
    : SpellTargeted("god_1", "audio\\game\\totem_explosion", "audio\\game\\totem_explosion_explosion", kTotem, selector)
{}

void SpellExplosion::Apply()
{
    const Chip* chip = Land();
    if (chip == nullptr)
        return;
    const Vector3 position = chip->GetPosition();
    const float at[2] { position.x, position.y };
    ChipManager::Instance()->AddSimpleExplosion(at, m_selector->GetUpgradeValue(kTotem));
    ParticleManager::Instance()->StartAt(kExplosionEffect, Vector2 { position.x, position.y });
}
