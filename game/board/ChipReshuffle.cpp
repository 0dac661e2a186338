/*
 * Flies a chip along a curve built in Enter and takes it off the board at the end. Update advances
 * the path at a growing speed until it is finished; a path dropped by Cancel makes the next Update
 * leave as well.
 */
#include "game/board/ChipReshuffle.h"

#include "engine/core/Random.h"
#include "engine/core/cTimerManager.h"
#include "game/board/Chip.h"

namespace {

constexpr float kSideways = 100.0f;
constexpr float kTurnY = 100.0f;
constexpr float kEndY = -100.0f;
constexpr unsigned kCurveSteps = 30;

} // namespace

void ChipReshuffle::Enter()
{
    m_next = this;
    m_path = std::make_unique<Path>();
    const float side = RandomBool() ? 1.0f : -1.0f;
    m_elapsed = 0.0f;
    const Vector3 at = m_chip->GetPosition();
    const float x = at.x + kSideways * side;
    // A chip at (300, 400) sent to the positive side gets the points (300, 400), (400, 400), (400,
    // 100) and (400, -100).
    m_path->AddCubicCurve(Vector3 { at.x, at.y, 0.0f }, Vector3 { x, at.y, 0.0f }, Vector3 { x, kTurnY, 0.0f },
        Vector3 { x, kEndY, 0.0f }, kCurveSteps);
}

void ChipReshuffle::Leave()
{
    m_next = m_default;
    // Cancels this state too, which drops the path.
    m_chip->RemoveFromBoard();
}

ChipState* ChipReshuffle::Update()
{
    if (!m_path) {
        Leave();
        return m_next;
    }
    const float dt = cTimerManager::Instance()->dt;
    // The speed starts at 100 and grows by 100 a second, so it is 300 after two seconds.
    m_path->Advance(dt * (100.0f * m_elapsed + 100.0f));
    m_elapsed += dt;
    PlaceChip(*m_path);
    if (m_path->IsFinished())
        Leave();
    return m_next;
}

int ChipReshuffle::GetId() const
{
    return kChipStateReshuffle;
}

void ChipReshuffle::Cancel()
{
    m_path.reset();
}
