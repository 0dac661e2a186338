/*
 * Moves a looping particle effect along a straight line with growing speed, then lets it burn out.
 * Update drives everything: the path gives the position, the path's end stops the emission, and
 * the last live particle's end finishes the object.
 */
#include "game/flow/DustParticle.h"

#include "engine/core/cTimerManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/cParticlesResource.h"
#include "game/board/ParticleManager.h"
#include "game/board/Path.h"
#include "game/flow/GameLogicConfig.h"

namespace {

constexpr int kDustEffect = 16;

} // namespace

DustParticle::DustParticle(float start_x, float start_y, float end_x, float end_y)
    : m_path(std::make_unique<Path>())
{
    m_path->AddLine(Vector3(start_x, start_y, 0.0f), Vector3(end_x, end_y, 0.0f));
    const ParticleSystem* source = nullptr;
    if (ParticleManager::Exists())
        if (const auto& resource = ParticleManager::Instance()->GetResource(kDustEffect))
            source = resource->GetPayloadObject();
    if (source) {
        // A copy, so that this grain's position and emission do not alter the shared resource.
        m_system = std::make_unique<ParticleSystem>(*source);
        m_system->m_loop = true;
        m_system->m_position = Vector3(start_x, start_y, 0.0f);
        m_system->m_emitting = true;
    }
}

DustParticle::~DustParticle() = default;

void DustParticle::Update()
{
    if (m_finished)
        return;
    const float dt = cTimerManager::Instance()->dt;
    const GameLogicConfig* config = GameLogicConfig::Instance();
    if (m_system)
        m_system->Update(dt);
    // The speed uses the time elapsed before this frame. With speed 100, acceleration 50 and one
    // second elapsed, a frame of 0.1 advances by 15.
    m_path->Advance(dt * (config->m_dust_acceleration * m_elapsed) + dt * config->m_dust_speed);
    m_elapsed += dt;
    // With no effect to burn out, the path's end alone finishes the grain.
    if (!m_system) {
        m_finished = m_path->IsFinished();
        return;
    }
    m_system->m_position = m_path->GetCurrentPoint();
    if (m_path->IsFinished() && m_system->m_emitting) {
        m_system->m_emitting = false;
        m_system->m_elapsed = 0.0f;
    }
    if (!m_system->m_emitting && m_system->m_live_count == 0)
        m_finished = true;
}

void DustParticle::Render()
{
    if (m_system && !m_finished)
        m_system->Render();
}
