/*
 * Sends a chip out along a copied curve and back along its reverse, with m_outbound telling the
 * two legs apart. Only the end of the second leg leads to Leave.
 */
#include "game/board/ChipUnswap.h"

#include "game/board/Chip.h"

void ChipUnswap::Start(const Path& curve)
{
    m_path = std::make_unique<Path>();
    m_path->AppendSection(curve, Vector3 {}, Vector3 {});
    m_outbound = true;
    m_next = this;
}

void ChipUnswap::Leave()
{
    m_next = m_default;
    m_path.reset();
}

ChipState* ChipUnswap::Update()
{
    if (!m_path) {
        Leave();
        return m_next;
    }
    m_path->Advance(SwapDistance(m_path->GetLength()));
    PlaceChip(*m_path);
    if (!m_path->IsFinished())
        return m_next;
    if (m_outbound) {
        // The reverse is read from the current path, so it is built separately before it replaces
        // that path. The way back starts with the next Update.
        auto back = std::make_unique<Path>();
        back->CopyReversed(*m_path);
        m_path = std::move(back);
        m_outbound = false;
        return m_next;
    }
    // A ghost is hidden once it is back, before the idle state takes over.
    if (m_chip->IsGhost())
        m_chip->SetVisible(false);
    Leave();
    return m_next;
}

int ChipUnswap::GetId() const
{
    return kChipStateUnswap;
}

void ChipUnswap::Cancel()
{
    m_path.reset();
}
