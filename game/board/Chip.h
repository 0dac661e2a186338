#pragma once

#include "engine/core/Vector2.h"

class Cell;
class Path;

// Chip attributes, indexes into Chip's attribute array.
constexpr int kChipColour = 0;
constexpr int kChipKey = 1;
constexpr int kChipTough = 2;
constexpr int kChipIce = 3;
constexpr int kChipBomb = 4;
constexpr int kChipAttributeCount = 5;

// Colour values beside the five chip colours 0 to 4.
constexpr int kChipStone = 9;
constexpr int kChipNoColour = 11;
// The cell of a chip-coloured texture a stone shows.
constexpr int kStoneTextureFrame = 7;

// The texture frame of a chip-coloured model for a colour attribute.
inline int TextureFrameOfColour(int colour)
{
    return colour == kChipStone ? kStoneTextureFrame : colour;
}

// One playing piece on a board cell. Owned by the chip pool; a cell only points at it.
// For now the chip carries its cell and its attributes and stands still: the motions along
// a path arrive with the chip states.
class Chip
{
public:
    Chip() = default;
    // Leaves its cell empty.
    virtual ~Chip();
    Chip(const Chip&) = delete;
    Chip& operator=(const Chip&) = delete;

    // Stores the value; `index` must be below kChipAttributeCount.
    void SetAttribute(int index, int value);
    int GetAttribute(int index) const { return m_attributes[index]; }
    const int* GetAttributes() const { return m_attributes; }

    // Brings the layers in line with the attributes.
    void Refresh() {}
    // 0 idle, 1 swap, 2 unswap, 3 move, 4 score, 5 reshuffle.
    int GetStateId() const { return 0; }

    void StartSwap(const Path& curve);
    void StartUnswap(const Path& curve);
    // Takes ownership of the path.
    void StartMove(Path* path, const float cellPosition[2], const Vector2& from, const Vector2& to, bool addMarkers);

    Cell* GetCell() const { return m_cell; }
    // Only the cell calls this, as it takes or drops the chip.
    void SetCell(Cell* cell) { m_cell = cell; }

private:
    Cell* m_cell { nullptr };
    int m_attributes[kChipAttributeCount] {};
};
