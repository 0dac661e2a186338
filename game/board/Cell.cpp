/*
 * Keeps one board position and its link to a chip, which is stored at both ends: in the cell and
 * in the chip. A swap takes two steps: SwapChips exchanges the chips logically, then one of the
 * Start methods hands each chip a path to animate. The animations do not alter which cell holds
 * which chip.
 */
#include "game/board/Cell.h"

#include "engine/core/Matrix4.h"
#include "game/board/Chip.h"
#include "game/board/Connection.h"
#include "game/board/LevelData.h"

Cell::Cell(const CellRecord& record)
    : m_kind(record.kind)
    , m_initial_colour(record.color)
    , m_initial_key(record.key)
    , m_initial_bomb(record.bomb)
    , m_initial_tough(record.tough)
    , m_initial_ice(record.ice)
    , m_box(Vector3 { -kHalfSize, -kHalfSize, 0.0f }, Vector3 { kHalfSize, kHalfSize, 0.0f })
    , m_x(record.x)
    , m_y(record.y)
{
    Place();
}

Cell::~Cell()
{
    // The chip may have been given to another cell since, and that newer link must survive.
    if (m_chip != nullptr && m_chip->GetCell() == this)
        m_chip->SetCell(nullptr);
}

// Must follow every change of m_x or m_y, because Contains tests the box's world bounds and not
// the coordinates.
void Cell::Place()
{
    Matrix4 translation;
    translation.MakeTranslation(Vector3 { m_x, m_y, 0.0f });
    m_box.SetTransform(translation);
}

bool Cell::Contains(const Vector3& point) const
{
    // Depth is ignored. A cell at (100, 50) is hit for x from 81 to 119 and y from 31 to 69.
    const Vector3& lo = m_box.GetWorldMin();
    const Vector3& hi = m_box.GetWorldMax();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y;
}

bool Cell::HasIdleChip() const
{
    return m_chip != nullptr && m_chip->GetStateId() == 0;
}

int Cell::GetColour() const
{
    return m_chip != nullptr ? m_chip->GetAttribute(kChipColour) : kChipNoColour;
}

void Cell::Move(float dx, float dy)
{
    m_x += dx;
    m_y += dy;
    Place();
}

// Passing null only empties this cell: the former chip keeps its own cell pointer, and the initial
// attributes stay pending for the first real chip.
void Cell::SetChip(Chip* chip)
{
    m_chip = chip;
    if (chip == nullptr)
        return;
    chip->SetCell(this);
    if (!m_attributes_pending)
        return;
    m_attributes_pending = false;
    chip->SetAttribute(kChipKey, m_initial_key);
    chip->SetAttribute(kChipBomb, m_initial_bomb);
    chip->SetAttribute(kChipIce, m_initial_ice);
    chip->SetAttribute(kChipTough, m_initial_tough);
    // An initial colour of 0 means that the chip keeps the colour it came with.
    chip->SetAttribute(kChipColour, m_initial_colour != 0 ? m_initial_colour : chip->GetAttribute(kChipColour));
    // Only a first chip refreshes: the logical exchanges of a swap test and of the no-more-moves
    // search must not count as a changed board.
    chip->Refresh();
}

bool Cell::SwapChips(Cell* other)
{
    if (m_chip == nullptr || other->m_chip == nullptr)
        return false;
    // Both pointers are saved first, because the first SetChip overwrites the other cell's chip.
    // Cells that hold chips have already used up their initial attributes, so nothing but the
    // links changes.
    Chip* mine = m_chip;
    Chip* theirs = other->m_chip;
    other->SetChip(mine);
    SetChip(theirs);
    return true;
}

void Cell::StartSwap(Connection* connection)
{
    Cell* other = connection->Other(this);
    m_swapped = true;
    other->m_swapped = true;
    // The chips have already changed places, so the one now in this cell travels from the other
    // cell to this one.
    if (const Path* path = connection->GetPath(other, this); path != nullptr && m_chip != nullptr)
        m_chip->StartSwap(*path);
    if (const Path* path = connection->GetPath(this, other); path != nullptr && other->m_chip != nullptr)
        other->m_chip->StartSwap(*path);
}

void Cell::StartUnswap(Connection* connection)
{
    Cell* other = connection->Other(this);
    // Here each chip is in its own cell, so its path leads away from that cell, the reverse of
    // StartSwap. The swapped flags stay as they are.
    if (const Path* path = connection->GetPath(this, other); path != nullptr && m_chip != nullptr)
        m_chip->StartUnswap(*path);
    if (const Path* path = connection->GetPath(other, this); path != nullptr && other->m_chip != nullptr)
        other->m_chip->StartUnswap(*path);
}

// The first path is for this cell's chip and the second for the other's. Either may be null, which
// skips that animation but still marks both cells as swapped.
void Cell::StartSwapAlong(Path* path, Cell* other, Path* otherPath)
{
    m_swapped = true;
    other->m_swapped = true;
    if (m_chip != nullptr && path != nullptr)
        m_chip->StartSwap(*path);
    if (other->m_chip != nullptr && otherPath != nullptr)
        other->m_chip->StartSwap(*otherPath);
}

void Cell::StartMove(Path* path, const Vector2& from, const Vector2& to, bool addMarkers)
{
    if (m_chip == nullptr) {
        // The caller has given the path up, so without a chip to pass it to, it must be deleted
        // here.
        delete path;
        return;
    }
    const float position[2] { m_x, m_y };
    m_chip->StartMove(path, position, from, to, addMarkers);
}

bool Cell::IsPlayable() const
{
    return m_kind != kCellNotPlayable;
}
