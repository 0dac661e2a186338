#pragma once

class Cell;
class Chip;
class Path;

// One of the six things a chip can be doing. Every chip owns one state of each kind; the chip
// switches between them itself (its Start* calls), and a state's Update returns the state that
// runs next frame: itself while busy, the chip's idle state once done.
class ChipState
{
public:
    // `defaultState` is the chip's idle state.
    ChipState(Chip* chip, ChipState* defaultState);
    virtual ~ChipState() = default;
    ChipState(const ChipState&) = delete;
    ChipState& operator=(const ChipState&) = delete;

    virtual void Enter();
    virtual void Leave();
    virtual ChipState* Update();
    virtual int GetId() const = 0;
    // The chip leaves the board: drop whatever the state holds.
    virtual void Cancel() = 0;

protected:
    // Moves the chip to the path's current point.
    void PlaceChip(const Path& path) const;
    // This frame's share of a swap curve of that length: a swap takes "chip_swap_time"
    // whatever its length (all at once when that time is not positive).
    static float SwapDistance(float length);
    // A chip that starts falling or leaves the board: the board has changed, and the cell must
    // no longer count as hovered, nor as selected when it is the selected one.
    static void TellTurnController(const Cell* cell);

    ChipState* m_next { nullptr };
    ChipState* m_default { nullptr };
    Chip* m_chip { nullptr };
};
