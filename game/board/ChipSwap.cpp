/*
 * Moves a chip along a private copy of the swap curve and hands over to the idle state in the
 * frame the curve ends.
 */
#include "game/board/ChipSwap.h"

#include "game/board/Chip.h"

void ChipSwap::Start(const Path& curve)
{
    m_path = std::make_unique<Path>();
    m_path->AppendSection(curve, Vector3 {}, Vector3 {});
    m_next = this;
}

void ChipSwap::Leave()
{
    m_path.reset();
    m_next = m_default;
}

ChipState* ChipSwap::Update()
{
    // Without a path, as after Cancel, there is nothing to travel, so the idle state follows at
    // once.
    if (!m_path) {
        Leave();
        return m_next;
    }
    m_path->Advance(SwapDistance(m_path->GetLength()));
    PlaceChip(*m_path);
    if (m_path->IsFinished())
        Leave();
    return m_next;
}

int ChipSwap::GetId() const
{
    return kChipStateSwap;
}

void ChipSwap::Cancel()
{
    m_path.reset();
}
