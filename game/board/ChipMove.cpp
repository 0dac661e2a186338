/*
 * Carries a chip along a path the state owns, faster the longer it moves. Start keeps the state
 * current by naming itself as next; Update advances the path, places the chip and at the end calls
 * Leave, which hands over to the default state.
 */
#include "game/board/ChipMove.h"

#include "engine/core/cTimerManager.h"
#include "game/board/Chip.h"
#include "game/flow/GameLogicConfig.h"

void ChipMove::Start(Path* path, const float*, const Vector2& from, const Vector2& to, bool addMarkers)
{
    m_elapsed = 0.0f;
    m_path.reset(path);
    if (m_path) {
        m_path->SetTrail(PathTrail::Record);
        // A marker needs a path to lie on.
        if (addMarkers && m_path->GetPointCount() != 0) {
            // This marker must come first: Update shows a hidden chip once the front marker is
            // passed.
            m_path->AddMarker(Vector3 { from.x, from.y, 0.0f });
            m_path->AddMarker(Vector3 { to.x, to.y, 0.0f });
        }
    }
    m_next = this;
    TellTurnController(m_chip->GetCell());
}

void ChipMove::Leave()
{
    m_path.reset();
    m_next = m_default;
}

ChipState* ChipMove::Update()
{
    if (!m_path) {
        Leave();
        return m_next;
    }
    const GameLogicConfig* config = GameLogicConfig::Instance();
    const float dt = cTimerManager::Instance()->dt;
    m_elapsed += dt;
    // With speed 100, acceleration 200 and a first step of 0.5, the speed is 200 and the path
    // advances 100.
    m_path->Advance(dt * (config->m_chip_acceleration * m_elapsed + config->m_chip_speed));
    PlaceChip(*m_path);
    if (!m_chip->IsVisible() && !m_path->GetMarkers().empty() && m_path->GetMarkers().front().passed)
        m_chip->SetVisible(true);
    if (m_path->IsFinished())
        Leave();
    return m_next;
}

int ChipMove::GetId() const
{
    return kChipStateMove;
}

void ChipMove::Cancel()
{
    // m_next is left alone; the next Update finds no path and leaves.
    m_path.reset();
}
