#pragma once

#include "engine/core/BoundingBox.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class Cell;
class ChipItem;
class ChipMove;
class ChipState;
class Link;
class Path;

// Chip attributes, indexes into Chip's attribute array.
constexpr int kChipColour = 0;
constexpr int kChipKey = 1;
constexpr int kChipTough = 2;
constexpr int kChipIce = 3;
constexpr int kChipBomb = 4;
constexpr int kChipAttributeCount = 5;

// Colour values beside the five chip colours 0 to 4.
constexpr int kChipColourCount = 5;
constexpr int kChipStone = 9;
constexpr int kChipNoColour = 11;
// The cell of a chip-coloured texture a stone shows.
constexpr int kStoneTextureFrame = 7;

// Why a chip is being scored.
constexpr int kDestroyMatched = 0;
constexpr int kDestroyCrossExplosion = 2;
constexpr int kDestroyBombSpell = 4;
constexpr int kDestroySimpleExplosion = 5;
constexpr int kDestroyDiscardExplosion = 6;

// Chip state ids.
constexpr int kChipStateNone = 0;
constexpr int kChipStateSwap = 1;
constexpr int kChipStateUnswap = 2;
constexpr int kChipStateMove = 3;
constexpr int kChipStateScore = 4;
constexpr int kChipStateReshuffle = 5;
constexpr int kChipStateCount = 6;

// The texture frame of a chip-coloured model for a colour attribute.
inline int TextureFrameOfColour(int colour)
{
    return colour == kChipStone ? kStoneTextureFrame : colour;
}

// One playing piece on a board cell: five attributes, the layers that show them and the state
// that moves it. Chips belong to the chip manager's pool, which hands them out and takes them
// back during a level instead of deleting them; a cell only points at its chip.
//
// Layer slots: 1 main (colour), 2 key, 3 ice, 4 tough, 5 bomb. A layer is cloned from the chip
// manager's prototype the first time its attribute is set and is then only switched on and
// off. Attributes change only through SetAttribute, which keeps the manager's counters of
// stones, keys, ice and tough layers.
class Chip
{
public:
    static constexpr int kLayerSlots = 6;

    // A ghost shows the move hint: tinted half transparent and never pooled.
    explicit Chip(bool ghost = false);
    // Leaves its cell empty.
    virtual ~Chip();
    Chip(const Chip&) = delete;
    Chip& operator=(const Chip&) = delete;

    // On every layer; the turn controller shakes the hovered chip with "shake".
    virtual void SetAnimationLoop(const std::string& name, bool loop);
    virtual void PlayAnimation(const std::string& name);

    // Readies a pooled chip for the board at (x, y), invisible, with only a colour; the
    // caller then puts it on its cell.
    void Place(const float position[2], const int& colour);
    // Keeps the chip manager's counters in step; `index` must be below kChipAttributeCount.
    // The layers follow at the next Refresh.
    void SetAttribute(int index, int value);
    // All five at once, past the counters: a queued set coming back after a reshuffle.
    void SetAttributes(const int values[kChipAttributeCount]);
    int GetAttribute(int index) const { return m_attributes[index]; }
    const int* GetAttributes() const { return m_attributes; }

    // Clones the layers that have just been switched on and enables or disables them.
    void RefreshItems();
    // The layers, and the turn controller learns that the board changed.
    void Refresh();
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    void SetTransform(const Matrix4& transform);
    const Matrix4& GetTransform() const { return m_transform; }
    // (x, y, 0) in board units.
    Vector3 GetPosition() const;
    const BoundingBox& GetBox() const { return m_box; }

    // Nothing unless `run`, or while the chip is free.
    void Update(bool run);
    // 0 idle, 1 swap, 2 unswap, 3 move, 4 score, 5 reshuffle.
    int GetStateId() const;

    void StartSwap(const Path& curve);
    // Ignored while the chip scores or falls.
    void StartUnswap(const Path& curve);
    // Takes ownership of the path, which is deleted when the move is refused during a
    // reshuffle flight. The cell position is not used.
    void StartMove(Path* path, const float cellPosition[2], const Vector2& from, const Vector2& to, bool addMarkers);
    // Pays the chip's points at once; the hit follows when the score state applies.
    void StartScore();
    void StartReshuffle();
    // Whether a falling chip has left its spawn point; true when it is not falling.
    bool HasPassedMoveTarget() const;

    // Back to the pool: off its cell, every state cancelled, invisible. A key still on the
    // chip stops counting; stones, ice and tough keep counting.
    void RemoveFromBoard();
    // The hit of a destroyed chip on its layers, bomb first; true when one absorbed or used it.
    bool HitItems();
    // A run of `span` + 1 chips along the link went through this chip.
    void AddMatchRun(const Link* link, int span);
    void ClearMatchRuns();
    const std::vector<const Link*>& GetMatchRuns() const { return m_match_runs; }
    int GetMatchTotal() const { return m_match_total; }

    // Bomb, main, tough, ice and key, at the chip's transform.
    void Render();
    void RenderGlow(float intensity);
    // False without an enabled key layer.
    bool StartGlint(float delay);
    float GetMainAnimationFrame() const;

    // Null while the layer was never needed.
    ChipItem* GetLayer(int slot) const { return m_layers[static_cast<std::size_t>(slot)].get(); }

    bool IsGhost() const { return m_ghost; }
    bool IsFree() const { return m_free; }
    bool IsReleased() const { return m_released; }
    bool IsMarked() const { return m_marked; }
    void SetMarked(bool marked) { m_marked = marked; }
    int GetDestroyReason() const { return m_destroy_reason; }
    void SetDestroyReason(int reason) { m_destroy_reason = reason; }

    Cell* GetCell() const { return m_cell; }
    // Only the cell calls this, as it takes or drops the chip.
    void SetCell(Cell* cell) { m_cell = cell; }

private:
    ChipState* StateOf(int id) const { return m_states[static_cast<std::size_t>(id)].get(); }
    ChipMove* MoveState() const;

    Cell* m_cell { nullptr };
    bool m_ghost { false };
    bool m_free { true };
    bool m_released { false };
    bool m_visible { false };
    int m_destroy_reason { kDestroyMatched };
    bool m_marked { false };
    Matrix4 m_transform;
    BoundingBox m_box;
    std::vector<const Link*> m_match_runs;
    int m_match_total { 0 };
    int m_attributes[kChipAttributeCount] {};
    // Slot 0 stays empty: the key layer draws from its own slot.
    std::array<std::unique_ptr<ChipItem>, kLayerSlots> m_layers;
    std::array<std::unique_ptr<ChipState>, kChipStateCount> m_states;
    ChipState* m_current_state { nullptr };
};
