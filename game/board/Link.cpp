/*
 * Counts and marks runs of one colour along an ordered list of cells. FindRun finds the ends of a
 * run both for chips already on the board and for a colour that is only being tried in a cell; the
 * callers differ in the member test they pass. Marking then works from those ends and leaves flags
 * that later counts read.
 */
#include "game/board/Link.h"

#include "game/board/Cell.h"
#include "game/board/CellManager.h"
#include "game/board/Chip.h"
#include "game/board/Connection.h"
#include "game/board/ConnectionManager.h"

namespace {

bool IsRunColour(int colour)
{
    return colour != kChipNoColour && colour != kChipStone;
}

} // namespace

Link::Link(const std::vector<std::int32_t>& cellIndexes)
{
    const CellManager* cells = CellManager::Instance();
    m_cells.reserve(cellIndexes.size());
    for (const std::int32_t index : cellIndexes) {
        if (Cell* cell = cells->FindCell(index))
            m_cells.push_back(cell);
    }
}

std::int32_t Link::IndexOf(const Cell* cell) const
{
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        if (m_cells[i] == cell)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

// Entries 0 and n-1 of a closed link are one cell, so a run may go on past them. With n = 7, c = 0
// and members 5 and 1, the first walks give left 0 and right 1, the wrap moves left to 5, and the
// span is 7 + 1 - 5 - 1 = 2. Callers take left > right as the sign of a wrapped run.
template <class Member>
bool Link::FindRun(
    std::int32_t c, const Member& member, std::int32_t& left, std::int32_t& right, std::int32_t& span) const
{
    const std::int32_t n = static_cast<std::int32_t>(m_cells.size());
    left = c;
    while (left > 0 && member(left - 1))
        --left;
    right = c;
    while (right + 1 < n && member(right + 1))
        ++right;
    if (IsClosed()) {
        if (left == 0) {
            for (std::int32_t k = n - 2; k > right && member(k); --k)
                left = k;
        }
        // On a ring made up of members the first walks end at 0 and n-1; this brings right back to
        // n-2, so six cells give span 5 and the shared cell is not counted twice.
        if (right == n - 1) {
            for (std::int32_t k = 1; k < n - 1 && member(k); ++k)
                right = k;
        }
    }
    span = left > right ? n + right - left - 1 : right - left;
    return span >= 2;
}

std::int32_t Link::CountMatchesAt(Cell* centre, bool mark)
{
    const std::int32_t c = IndexOf(centre);
    return c < 0 ? 0 : CountMatchesAtEntry(centre, c, mark);
}

std::int32_t Link::CountMatchesAtEntry(Cell* centre, std::int32_t c, bool mark)
{
    Chip* chip = centre->GetChip();
    // A chip marked by an earlier count is refused as a centre, which keeps a marking pass from
    // counting its run again. On a swapped cell it is let through, so that MarkPart can credit the
    // run to it.
    if (chip == nullptr || chip->GetAttribute(kChipColour) == kChipStone || !centre->IsPlayable()
        || chip->GetStateId() != kChipStateNone || (chip->IsMarked() && !centre->m_swapped))
        return 0;
    const int colour = chip->GetAttribute(kChipColour);
    // Marks are not tested here: a chip marked on one link can still extend a crossing run on
    // another. A busy chip breaks the run.
    const auto member = [this, colour](std::int32_t j) {
        const Cell* cell = m_cells[static_cast<std::size_t>(j)];
        const Chip* other = cell->GetChip();
        return other != nullptr && cell->IsPlayable() && IsRunColour(other->GetAttribute(kChipColour))
            && other->GetStateId() == kChipStateNone && other->GetAttribute(kChipColour) == colour;
    };
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t span = 0;
    if (!FindRun(c, member, left, right, span))
        return 0;
    if (mark) {
        if (left > right) {
            // For n = 7, left 5 and right 1 this marks entry 5 and the next call entries 0 and 1;
            // entry 6 is left out because it is cell 0 again.
            MarkPart(left, static_cast<std::int32_t>(m_cells.size()) - 2, span, true);
            MarkPart(0, right, span, false);
        } else {
            MarkPart(left, right, span, false);
        }
    }
    return span;
}

void Link::MarkPart(std::int32_t a, std::int32_t b, std::int32_t span, bool closingLast)
{
    ConnectionManager* connections = ConnectionManager::Instance();
    const std::int32_t n = static_cast<std::int32_t>(m_cells.size());
    for (std::int32_t j = a; j <= b; ++j) {
        Cell* cell = m_cells[static_cast<std::size_t>(j)];
        Chip* chip = cell->GetChip();
        chip->SetMarked(true);
        chip->SetDestroyReason(kDestroyMatched);
        // Several centres of one run can lead here in a pass; m_counted lets the swapped chip
        // receive the run once.
        if (cell->m_swapped && !cell->m_counted) {
            cell->m_counted = true;
            chip->AddMatchRun(this, span);
        }
        // The part before the closing point ends at N-2, whose successor N-1 is the first cell.
        if ((j == b && !closingLast) || j + 1 >= n)
            continue;
        if (Connection* connection = connections->Find(cell, m_cells[static_cast<std::size_t>(j + 1)]))
            connection->Light();
    }
}

// Marking changes the sum. A fresh run of three on an open link gives 2 + 2 + 2 = 6 without it,
// but 2 with it when no cell is swapped, since the first centre marks the other two.
std::int32_t Link::CountMatches(bool mark)
{
    for (Cell* cell : m_cells)
        cell->m_counted = false;
    std::int32_t sum = 0;
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        // A closed link's last entry is its first cell, whose first entry is 0.
        const std::int32_t first = i + 1 == m_cells.size() && IsClosed() ? 0 : static_cast<std::int32_t>(i);
        sum += CountMatchesAtEntry(m_cells[i], first, mark);
    }
    for (Cell* cell : m_cells)
        cell->m_counted = false;
    return sum;
}

std::int32_t Link::CountRunWithColour(const Cell* cell, std::int32_t colour) const
{
    const std::int32_t c = IndexOf(cell);
    // A cell off the link has no run on it.
    return c < 0 ? 0 : CountRunWithColourAtEntry(cell, c, colour);
}

std::int32_t Link::CountRunWithColourAtEntry(const Cell* cell, std::int32_t c, std::int32_t colour) const
{
    const auto member = [this, colour, cell](std::int32_t j) {
        const Cell* other = m_cells[static_cast<std::size_t>(j)];
        // The cell asked about counts whatever it holds, as it may be empty; on a closed link the
        // walk can meet it again at the last entry.
        if (other == cell)
            return true;
        const Chip* chip = other->GetChip();
        return chip != nullptr && other->IsPlayable() && IsRunColour(chip->GetAttribute(kChipColour))
            && chip->GetAttribute(kChipColour) == colour;
    };
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t span = 0;
    return FindRun(c, member, left, right, span) ? span : 0;
}
