#pragma once

#include <cstdint>
#include <vector>

class Cell;

// An ordered list of cells drawn by the level designer along which runs of one colour are
// counted. A link is closed when its last entry is its first cell again; that entry then stands
// for entry 0 and runs continue across it. A cell may be on several links.
class Link
{
public:
    // Indexes into the cell manager's list; an index without a cell is left out.
    explicit Link(const std::vector<std::int32_t>& cellIndexes);
    virtual ~Link() = default;
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // The first position of the cell, -1 when it is not on the link.
    std::int32_t IndexOf(const Cell* cell) const;
    // The span (run length - 1) of the run of the centre's colour through the centre, 0 when it
    // makes no run of three. With `mark` the run's chips are marked for scoring and the
    // connections along it flash. A marked centre counts only on a swapped cell.
    std::int32_t CountMatchesAt(Cell* centre, bool mark);
    // The same for a centre known to stand at entry `index`, its first on the link.
    std::int32_t CountMatchesAtEntry(Cell* centre, std::int32_t index, bool mark);
    // The sum over every entry, each run counted from each of its centres.
    std::int32_t CountMatches(bool mark);
    // The span of the run a chip of that colour in the cell would make, busy chips included;
    // 0 when under three or when the cell is not on the link.
    std::int32_t CountRunWithColour(const Cell* cell, std::int32_t colour) const;
    std::int32_t CountRunWithColourAtEntry(const Cell* cell, std::int32_t index, std::int32_t colour) const;

    bool IsClosed() const { return m_cells.size() > 1 && m_cells.front() == m_cells.back(); }
    const std::vector<Cell*>& GetCells() const { return m_cells; }

private:
    // The run's ends around entry c for a member test; false when the span is under 2.
    template <class Member>
    bool FindRun(
        std::int32_t c, const Member& member, std::int32_t& left, std::int32_t& right, std::int32_t& span) const;
    void MarkPart(std::int32_t a, std::int32_t b, std::int32_t span, bool closingLast);

    std::vector<Cell*> m_cells;
};
