#pragma once

#include <vector>

class Cell;
class Chip;

// A running bomb explosion: it decides which chips it reaches and when, and draws nothing
// itself. The chip manager owns it and deletes it once Update reports the end.
class ChipExplosion
{
public:
    // The blast front's speed in board units per second.
    static constexpr float kFrontSpeed = 1000.0f;

    // A cell within reach and its distance from the centre.
    struct Target {
        float distance { 0.0f };
        Cell* cell { nullptr };
    };

    // Distances and the reach are in board units.
    ChipExplosion(const float centre[2], float reach);
    virtual ~ChipExplosion() = default;
    ChipExplosion(const ChipExplosion&) = delete;
    ChipExplosion& operator=(const ChipExplosion&) = delete;

    // One frame; false once the explosion is over.
    virtual bool Update() = 0;

protected:
    // The cells strictly closer than the reach to the centre, nearest first.
    std::vector<Target> CollectTargets(const std::vector<Cell*>& cells) const;
    // The chip on the cell that a blast may take: on the board, visible, idle or falling and
    // not marked yet; null otherwise.
    static Chip* ReachableChip(const Cell* cell);
    // Marks the chip with the reason and starts its score; a bomb on it goes off in turn.
    static void Reach(Chip& chip, int reason);

    float m_reach { 0.0f };
    // How far the blast front has come.
    float m_progress { 0.0f };
    float m_centre[2] {};
};
