#pragma once

#include "engine/core/Singletone.h"

#include <vector>

class Cell;
struct CellRecord;
struct LevelRecord;

// The cells of the current level: built from the level's records, centred on the configured
// "level_position", joined into neighbours along the swappable connections, and the two board
// flags the turn controller and the refill wait on, recomputed once a frame.
class CellManager final : public Singletone<CellManager>
{
public:
    // Initial colours run 0 to 11 and bombs 0 to 3; other values of a level file read as 0.
    static constexpr int kMaxInitialColour = 11;
    static constexpr int kMaxInitialBomb = 3;

    CellManager() = default;
    ~CellManager() override;

    // A cell's index is its record's index.
    void BuildCells(const std::vector<CellRecord>& records, const LevelRecord& level);
    // After the connections exist.
    void BuildNeighbours();
    void UpdateBoardFlags();

    const std::vector<Cell*>& GetCells() const { return m_cells; }
    // Null for an index outside the list.
    Cell* FindCell(int index) const;
    bool AreAllChipsIdle() const { return m_all_chips_idle; }
    bool IsAnyCellEmpty() const { return m_any_cell_empty; }
    int GetKeyCount() const { return m_key_count; }

private:
    void DeleteCells();
    void CentreBoard();

    std::vector<Cell*> m_cells;
    bool m_all_chips_idle { false };
    bool m_any_cell_empty { false };
    int m_key_count { 0 };
};
