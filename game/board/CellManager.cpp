/*
 * Owns the cells of a level and answers questions about the whole board. BuildCells creates one
 * cell per record, in record order, so an index for FindCell is also a record index, and then
 * centres the board. BuildNeighbours links cells through the connections and needs both to exist
 * already. Rebuilding deletes the old cells, so pointers to them must not be kept across it.
 */
#include "game/board/CellManager.h"

#include "engine/core/cLog.h"
#include "game/board/Cell.h"
#include "game/board/Chip.h"
#include "game/board/Connection.h"
#include "game/board/ConnectionManager.h"
#include "game/board/LevelData.h"
#include "game/flow/GameLogicConfig.h"

#include <algorithm>

CellManager::~CellManager()
{
    DeleteCells();
}

void CellManager::DeleteCells()
{
    for (Cell* cell : m_cells)
        delete cell;
    m_cells.clear();
}

void CellManager::BuildCells(const std::vector<CellRecord>& records, const LevelRecord& level)
{
    DeleteCells();
    m_key_count = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        CellRecord copy = records[i];
        // The chip attributes index layer tables and texture frames, so a value outside them
        // must not reach a chip.
        if (copy.color < 0 || copy.color > kMaxInitialColour) {
            LOG_WARNING("CellManager: cell %zu has the colour %d, which is no chip colour; it gets 0", i,
                static_cast<int>(copy.color));
            copy.color = 0;
        }
        if (copy.bomb < 0 || copy.bomb > kMaxInitialBomb) {
            LOG_WARNING("CellManager: cell %zu has the bomb %d, which is no bomb kind; it gets 0", i,
                static_cast<int>(copy.bomb));
            copy.bomb = 0;
        }
        // A key limit in the level's configuration replaces the keys placed in the file.
        if (level.keysCount != 0)
            copy.key = 0;
        m_cells.push_back(new Cell(copy));
        // Counts from the untouched record, since the copy's key may have been cleared above.
        if (records[i].key == 1)
            ++m_key_count;
    }
    // With three keys in the file and a limit of 5, no cell starts with a key and the count is 5.
    if (level.keysCount != 0)
        m_key_count = level.keysCount;
    CentreBoard();
}

void CellManager::CentreBoard()
{
    // The rectangle starts as the point itself, so a board that does not surround the point is
    // only partly centred.
    const Vector2 centre = GameLogicConfig::Instance()->m_level_position;
    Vector2 lo = centre;
    Vector2 hi = centre;
    for (const Cell* cell : m_cells) {
        if (!cell->IsPlayable())
            continue;
        lo.x = std::min(lo.x, cell->GetX());
        lo.y = std::min(lo.y, cell->GetY());
        hi.x = std::max(hi.x, cell->GetX());
        hi.y = std::max(hi.y, cell->GetY());
    }
    // With the centre at x 400 and cells from 200 to 500, the middle is 350 and everything moves
    // by 50. Cells from 500 to 700 give a rectangle from 400 to 700, so they move by -150 and end
    // up at 350 to 550.
    const float dx = centre.x - (lo.x + hi.x) / 2.0f;
    const float dy = centre.y - (lo.y + hi.y) / 2.0f;
    // Unplayable cells do not shape the rectangle but move along, which keeps the layout intact.
    for (Cell* cell : m_cells)
        cell->Move(dx, dy);
}

// Appends to the neighbour lists without clearing them, so a second call on the same cells would
// enter each neighbour twice.
void CellManager::BuildNeighbours()
{
    for (Connection* connection : ConnectionManager::Instance()->GetConnections()) {
        Cell* a = connection->GetCell(0);
        Cell* b = connection->GetCell(1);
        // One unplayable end or an unswappable connection leaves both cells unlinked; otherwise
        // the link is entered in both directions.
        if (!a->IsPlayable() || !b->IsPlayable() || connection->IsUnswappable() == 1)
            continue;
        a->AddNeighbour(b);
        b->AddNeighbour(a);
    }
}

// The flags are a snapshot, valid until a chip moves or changes state. An empty cell does not
// clear the idle flag, so a board without chips counts as idle, and callers that need a full,
// resting board must check both.
void CellManager::UpdateBoardFlags()
{
    m_all_chips_idle = true;
    m_any_cell_empty = false;
    for (const Cell* cell : m_cells) {
        if (!cell->IsPlayable())
            continue;
        if (cell->GetChip() == nullptr)
            m_any_cell_empty = true;
        else
            m_all_chips_idle = m_all_chips_idle && cell->GetChip()->GetStateId() == 0;
    }
}

Cell* CellManager::FindCell(int index) const
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= m_cells.size())
        return nullptr;
    return m_cells[static_cast<std::size_t>(index)];
}
