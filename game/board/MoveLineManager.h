#pragma once

#include "engine/core/Singletone.h"
#include "engine/core/Vector2.h"
#include "game/board/Path.h"
#include "game/board/SpawnTreeNode.h"

#include <cstdint>
#include <memory>
#include <vector>

class Cell;

// Gravity and refill. The level's move lines become one path each (for the play screen's intro
// effect) and spawn trees; once a frame, while a playable cell is empty, chips fall down the
// trees into empty cells and new chips enter behind them at the tree's spawn point, in colours
// that make no run where they land.
class MoveLineManager final : public Singletone<MoveLineManager>
{
public:
    MoveLineManager() = default;
    ~MoveLineManager() override;

    // After the cells and connections, before the links. A line of fewer than two cells is
    // left out; two consecutive cells without a connection add no curve to the line's path.
    void Build(const std::vector<std::vector<std::int32_t>>& moveLines);
    // One step; every cell whose chip it set moving is appended to `movers` once. Nothing moves
    // while spawning is off, nor while a reshuffle runs.
    void Refill(std::vector<Cell*>& movers);
    // 0 to 4; one that makes no run at the cell when there is such a colour.
    int ChooseColour(const Cell* cell) const;

    const std::vector<std::unique_ptr<Path>>& GetPaths() const { return m_paths; }
    std::vector<std::unique_ptr<Path>>& GetPaths() { return m_paths; }
    const std::vector<SpawnRecord>& GetSpawnRecords() const { return m_spawn_records; }
    const std::vector<std::unique_ptr<SpawnTreeNode>>& GetRoots() const { return m_roots; }

private:
    // Moves the current record's spawn point behind the chips still on their way in, visiting
    // the tree's cells children first.
    void TrackSpawnPoint(const std::vector<const Cell*>& cells);
    static void CollectTrackOrder(const SpawnTreeNode* node, std::vector<const Cell*>& cells);
    bool StepTree(SpawnTreeNode* root, const std::vector<SpawnTreeNode*>& order, std::vector<Cell*>& cells);
    // The order in which a step visits the tree's nodes: every node after all of its children.
    std::vector<SpawnTreeNode*> OrderTree(SpawnTreeNode* root);
    void CollectLeaves(SpawnTreeNode* node);
    void BuildFallPath(const SpawnTreeNode* node, Path& path, const Vector2* start) const;

    std::vector<std::unique_ptr<SpawnTreeNode>> m_roots;
    std::vector<SpawnTreeNode*> m_work_list;
    std::vector<std::unique_ptr<Path>> m_paths;
    std::vector<SpawnRecord> m_spawn_records;
    // Per spawn record, its tree's step order and its cells in the order the spawn point is
    // tracked; the trees do not change after Build.
    std::vector<std::vector<SpawnTreeNode*>> m_step_orders;
    std::vector<std::vector<const Cell*>> m_track_orders;
    SpawnRecord* m_current_record { nullptr };
    // Scratch of one tree step, kept to reuse its storage.
    std::vector<Cell*> m_step_cells;
};
