/*
 * Runs the board's short-lived particle effects out of one pool that grows on demand. Start hands
 * out an emitting effect, either a free pool entry of the same id or a new copy of the loaded
 * system. Update advances the busy entries and frees those that have burnt out, and Render draws
 * the busy ones. The free flag links the three: entries are never removed here, so a pointer from
 * Start stays valid, but after burn-out it may stand for a later effect.
 */
#include "game/board/ParticleManager.h"

#include "engine/core/Matrix4.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderSystem.h"
#include "game/board/Emiter.h"

namespace {

// The position in this table is the effect id, so moving a name changes what its id starts.
const char* const kEffectNames[ParticleManager::kEffectCount] {
    "particle systems\\chip_collect",
    "particle systems\\chip_select",
    "particle systems\\powerup_explosion",
    "particle systems\\powerup_cross",
    "particle systems\\powerup_discard",
    "particle systems\\totem_explosion",
    "particle systems\\totem_destroy",
    "particle systems\\totem_discard",
    "particle systems\\totem_swap",
    "particle systems\\chip_key",
    "particle systems\\totem_reshuffle",
    "particle systems\\game_panel_key",
    "particle systems\\game_panel_coin",
    "particle systems\\game_panel_mana",
    "particle systems\\game_panel_mana_bubbles_0",
    "particle systems\\game_panel_mana_bubbles_1",
    "particle systems\\sand_dust",
    "particle systems\\sand_blow_out",
    "particle systems\\totem_active",
};

bool IsEffectId(int id)
{
    return id >= 0 && id < ParticleManager::kEffectCount;
}

} // namespace

const char* ParticleEffectName(int id)
{
    return IsEffectId(id) ? kEffectNames[id] : "";
}

ParticleManager::ParticleManager()
{
    m_resources.reserve(kEffectCount);
    for (const char* name : kEffectNames)
        m_resources.emplace_back(name);
}

ParticleManager::~ParticleManager() = default;

Emiter* ParticleManager::Start(int id)
{
    if (!IsEffectId(id))
        return nullptr;
    // Only an entry of the same id will do, since each is a copy of its own id's system.
    for (const std::unique_ptr<Emiter>& effect : m_pool) {
        if (effect->m_free && effect->GetId() == id) {
            effect->m_free = false;
            // Burn-out left emission off, so it is switched on again. The position is not reset
            // here; StartAt sets it.
            effect->GetSystem().m_emitting = true;
            return effect.get();
        }
    }
    // A missing resource was logged by its lookup; there is no template to copy.
    const ParticleSystem* source = m_resources[static_cast<std::size_t>(id)]
        ? m_resources[static_cast<std::size_t>(id)]->GetPayloadObject()
        : nullptr;
    if (source == nullptr)
        return nullptr;
    m_pool.push_back(std::make_unique<Emiter>(*source, id));
    Emiter* effect = m_pool.back().get();
    effect->GetSystem().m_emitting = true;
    return effect;
}

Emiter* ParticleManager::StartAt(int id, const Vector2& position)
{
    Emiter* effect = Start(id);
    if (effect != nullptr)
        effect->GetSystem().m_position = Vector3 { position.x, position.y, 0.0f };
    return effect;
}

void ParticleManager::Update(float dt)
{
    for (const std::unique_ptr<Emiter>& effect : m_pool) {
        if (effect->m_free)
            continue;
        ParticleSystem& system = effect->GetSystem();
        system.Update(dt);
        // Both conditions are needed: after emission stops, the particles still alive must play
        // out before the entry can be reused.
        if (!system.m_emitting && system.m_live_count == 0) {
            system.m_elapsed = 0.0f;
            effect->m_free = true;
        }
    }
}

void ParticleManager::Render()
{
    bool placed = false;
    for (const std::unique_ptr<Emiter>& effect : m_pool) {
        if (effect->m_free)
            continue;
        // Particles stand at their board positions.
        if (!placed)
            RenderManager::Instance()->GetRenderSystem()->SetWorldTransform(Matrix4::Identity);
        placed = true;
        effect->GetSystem().Render();
    }
}

const cResourcePtr<cParticlesResource>& ParticleManager::GetResource(int id) const
{
    // Static, because the function returns a reference that must outlive the call.
    static const cResourcePtr<cParticlesResource> kNone;
    return IsEffectId(id) ? m_resources[static_cast<std::size_t>(id)] : kNone;
}
