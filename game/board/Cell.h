#pragma once

#include "engine/core/BoundingBox.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <vector>

class Chip;
class Connection;
class Path;
struct CellRecord;

// A board position: at most one chip, the cells it can swap with, and a 38-unit square for
// hit tests. Cells live in CellManager; the chip on a cell belongs to the chip pool.
class Cell
{
public:
    // Half the side of the square a cell is hit in.
    static constexpr float kHalfSize = 19.0f;

    explicit Cell(const CellRecord& record);
    // Leaves the chip without a cell.
    virtual ~Cell();
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;

    // Bounds included.
    bool Contains(const Vector3& point) const;
    bool HasIdleChip() const;
    // The chip's colour, or 11 (no colour) without a chip.
    int GetColour() const;
    void Move(float dx, float dy);
    // The first chip placed takes the cell's initial attributes, a later one keeps its own.
    void SetChip(Chip* chip);
    // The logical exchange only: false, and nothing changes, unless both cells hold a chip.
    bool SwapChips(Cell* other);
    // Animations after SwapChips, for a swap that stands: both cells count as swapped.
    void StartSwap(Connection* connection);
    // For a refused swap: both chips go there and back.
    void StartUnswap(Connection* connection);
    void StartSwapAlong(Path* path, Cell* other, Path* otherPath);
    // Takes ownership of the path.
    void StartMove(Path* path, const Vector2& from, const Vector2& to, bool addMarkers);
    void AddNeighbour(Cell* cell) { m_neighbours.push_back(cell); }

    bool IsPlayable() const;
    Vector3 GetPosition() const { return { m_x, m_y, 0.0f }; }
    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    Chip* GetChip() const { return m_chip; }
    const std::vector<Cell*>& GetNeighbours() const { return m_neighbours; }

    bool m_swapped { false };
    bool m_counted { false };

private:
    void Place();

    int m_kind { 0 };
    int m_initial_colour { 0 };
    int m_initial_key { 0 };
    int m_initial_bomb { 0 };
    int m_initial_tough { 0 };
    int m_initial_ice { 0 };
    BoundingBox m_box;
    float m_x { 0.0f };
    float m_y { 0.0f };
    bool m_attributes_pending { true };
    Chip* m_chip { nullptr };
    std::vector<Cell*> m_neighbours;
};
