#include "game/board/ChipExplosionCross.h"

#include "engine/core/cTimerManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/render/ParticleSystem.h"
#include "game/board/Chip.h"
#include "game/board/Link.h"
#include "game/board/LinkManager.h"
#include "game/board/Path.h"

#include <array>

namespace {

constexpr float kLightningFactor = 0.001f;

std::array<float, 2> CentreOf(const Chip& chip)
{
    const Vector3 position = chip.GetPosition();
    return { position.x, position.y };
}

// Whether the chip's box meets the points the path crossed in its last advance.
bool MeetsLastStep(const Chip& chip, const Path& path)
{
    const std::vector<Vector3>& trail = path.GetTrail();
    const BoundingBox& box = chip.GetBox();
    if (trail.empty())
        return false;
    if (trail.size() == 1) {
        const Vector3& p = trail.front();
        const Vector3& lo = box.GetWorldMin();
        const Vector3& hi = box.GetWorldMax();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
    for (std::size_t i = 0; i + 1 < trail.size(); ++i) {
        const Vector3& a = trail[i];
        const Vector3& b = trail[i + 1];
        const float segment[6] { a.x, a.y, a.z, b.x - a.x, b.y - a.y, b.z - a.z };
        if (box.IntersectsSegment(segment))
            return true;
    }
    return false;
}

} // namespace

ChipExplosionCross::ChipExplosionCross(const Chip& chip, float reach)
    : ChipExplosion(CentreOf(chip).data(), reach)
{
    LinkManager::Instance()->StartCrossLightning(&chip, m_lightnings, reach, kLightningFactor);
    m_targets.reserve(m_lightnings.size());
    for (const CrossLightning& lightning : m_lightnings)
        m_targets.push_back(CollectTargets(lightning.link->GetCells()));
}

ChipExplosionCross::~ChipExplosionCross()
{
    // After the window manager the tree has taken the window, and the link manager's window
    // goes with the link manager.
    if (!GUIWindowManager::Exists() || !LinkManager::Exists())
        return;
    for (const CrossLightning& lightning : m_lightnings) {
        if (lightning.window == nullptr || lightning.window != LinkManager::Instance()->GetWindow())
            continue;
        for (const auto& system : lightning.systems) {
            if (system)
                lightning.window->GetVisual().RemoveModel(&system->GetRenderObject());
        }
    }
}

bool ChipExplosionCross::Update()
{
    const float dt = cTimerManager::Instance()->dt;
    m_progress += dt * kFrontSpeed;
    for (std::size_t i = 0; i < m_lightnings.size(); ++i) {
        CrossLightning& lightning = m_lightnings[i];
        for (std::size_t j = 0; j < lightning.paths.size(); ++j) {
            Path& path = *lightning.paths[j];
            ParticleSystem* system = lightning.systems[j].get();
            if (system != nullptr)
                system->Update();
            if (path.IsFinished() || path.GetTravelled() > m_reach)
                continue;
            path.Advance(dt * kLightningSpeed);
            if (system != nullptr) {
                system->m_position = path.GetCurrentPoint();
                if (path.IsFinished() || path.GetTravelled() > m_reach)
                    system->m_emitting = false;
            }
            for (const Target& target : m_targets[i]) {
                if (target.distance > m_progress)
                    break;
                Chip* chip = ReachableChip(target.cell);
                if (chip != nullptr && MeetsLastStep(*chip, path))
                    Reach(*chip, kDestroyCrossExplosion);
            }
        }
    }
    return m_reach > m_progress;
}
