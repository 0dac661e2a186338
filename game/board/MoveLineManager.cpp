/*
 * Refills the board by letting chips fall along the move lines. Build, which needs the cells and
 * connections in place, merges the lines into trees whose roots are the cells where chips enter,
 * and prepares for each tree a spawn record and two visiting orders, all under the same index.
 * Refill first sets each tree's spawn point behind the chips still coming in, then steps the tree
 * from its leaves up, so that an empty cell takes the nearest chip above it or a new one. The
 * current record is shared state: it must point at the tree in hand before TrackSpawnPoint or
 * StepTree runs.
 */
#include "game/board/MoveLineManager.h"

#include "engine/core/Random.h"
#include "game/board/Cell.h"
#include "game/board/CellManager.h"
#include "game/board/Chip.h"
#include "game/board/ChipManager.h"
#include "game/board/Connection.h"
#include "game/board/ConnectionManager.h"
#include "game/board/LinkManager.h"
#include "game/board/Path.h"

#include <algorithm>
#include <cmath>

namespace {

// Serves both as the tolerance per axis in Differ and as the shortest root-to-child distance that
// Build will divide by.
constexpr float kSamePosition = 1e-5f;

bool Differ(const Vector2& a, const Vector2& b)
{
    return std::fabs(a.x - b.x) > kSamePosition || std::fabs(a.y - b.y) > kSamePosition;
}

float Distance(const Vector2& a, const Vector2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

Vector2 PositionOf(const Cell* cell)
{
    return { cell->GetX(), cell->GetY() };
}

// The curve a chip follows from one cell to the next; null without a connection.
const Path* CurveBetween(const Cell* from, const Cell* to)
{
    const Connection* connection = ConnectionManager::Instance()->Find(from, to);
    return connection != nullptr ? connection->GetPath(from, to) : nullptr;
}

// The curve is looked up once here and kept in the node for later falls. The returned pointer
// stays good when the child list grows, because the list holds owning pointers and not the nodes
// themselves.
SpawnTreeNode* AddChild(SpawnTreeNode* parent, Cell* cell)
{
    auto node = std::make_unique<SpawnTreeNode>();
    node->cell = cell;
    node->parent = parent;
    node->curve = CurveBetween(parent->cell, cell);
    parent->children.push_back(std::move(node));
    return parent->children.back().get();
}

} // namespace

MoveLineManager::~MoveLineManager() = default;

void MoveLineManager::Build(const std::vector<std::vector<std::int32_t>>& moveLines)
{
    // The records and orders point into the trees, so they are emptied along with the roots.
    m_roots.clear();
    m_work_list.clear();
    m_paths.clear();
    m_spawn_records.clear();
    m_step_orders.clear();
    m_track_orders.clear();
    m_current_record = nullptr;
    const CellManager* cellManager = CellManager::Instance();
    std::vector<std::vector<Cell*>> lines;
    for (const std::vector<std::int32_t>& indexes : moveLines) {
        std::vector<Cell*> cells;
        for (const std::int32_t index : indexes) {
            if (Cell* cell = cellManager->FindCell(index))
                cells.push_back(cell);
        }
        if (cells.size() < 2)
            continue;
        auto path = std::make_unique<Path>();
        // For three cells the first curve goes in without its last point and the second with it,
        // so the point where they meet is not doubled.
        for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
            if (const Path* curve = CurveBetween(cells[i], cells[i + 1]);
                curve != nullptr && curve->GetPointCount() != 0)
                path->AppendPath(*curve, i + 2 == cells.size() ? PathEnd::WithLast : PathEnd::WithoutLast);
        }
        m_paths.push_back(std::move(path));
        lines.push_back(std::move(cells));
    }
    for (const std::vector<Cell*>& line : lines) {
        SpawnTreeNode* at = nullptr;
        std::size_t next = 1;
        for (const auto& root : m_roots) {
            if (root->cell != line.front())
                continue;
            at = root.get();
            // Follows the line down the existing tree; next ends as the position of the first cell
            // that has no node yet.
            for (bool found = true; found && next < line.size();) {
                found = false;
                for (const auto& child : at->children) {
                    if (child->cell == line[next]) {
                        at = child.get();
                        ++next;
                        found = true;
                        break;
                    }
                }
            }
            break;
        }
        if (at == nullptr) {
            m_roots.push_back(std::make_unique<SpawnTreeNode>());
            at = m_roots.back().get();
            at->cell = line.front();
        }
        for (; next < line.size(); ++next)
            at = AddChild(at, line[next]);
    }
    for (const auto& root : m_roots) {
        SpawnRecord record;
        record.root = root.get();
        record.root_position = PositionOf(root->cell);
        record.spawn_point = record.root_position;
        if (!root->children.empty()) {
            const Cell* child = root->children.front()->cell;
            record.first_child_position = PositionOf(child);
            Vector2 difference { record.root_position.x - record.first_child_position.x,
                record.root_position.y - record.first_child_position.y };
            const float length = std::hypot(difference.x, difference.y);
            // The step points from the first child to the root and beyond, with the length of the
            // curve between them instead of the straight distance. Root (100, 50), child (100, 90)
            // and a curve of 44 turn the difference (0, -40) into (0, -44). The test keeps two
            // cells in one place from causing a division by zero.
            if (length >= kSamePosition) {
                const Connection* connection = ConnectionManager::Instance()->Find(root->cell, child);
                const float curve = connection != nullptr ? connection->GetLength() : length;
                difference = { difference.x / length * curve, difference.y / length * curve };
            }
            record.step = difference;
        } else {
            record.first_child_position = record.root_position;
        }
        m_spawn_records.push_back(record);
        m_step_orders.push_back(OrderTree(root.get()));
        m_track_orders.emplace_back();
        CollectTrackOrder(root.get(), m_track_orders.back());
    }
}

// Tracking runs for every tree before any is stepped, and also when spawning is off; in that case
// no chip falls at all, not even one already on the board.
void MoveLineManager::Refill(std::vector<Cell*>& movers)
{
    for (std::size_t i = 0; i < m_spawn_records.size(); ++i) {
        SpawnRecord& record = m_spawn_records[i];
        m_current_record = &record;
        // Starts again from the root each time, so that a queue which has since moved in no longer
        // holds the spawn point back.
        record.spawn_point = record.root_position;
        TrackSpawnPoint(m_track_orders[i]);
    }
    if (!ChipManager::Instance()->m_spawning_enabled)
        return;
    for (std::size_t i = 0; i < m_spawn_records.size(); ++i) {
        SpawnRecord& record = m_spawn_records[i];
        m_current_record = &record;
        m_step_cells.clear();
        if (!StepTree(record.root, m_step_orders[i], m_step_cells))
            continue;
        // A cell can lie in several trees or already be in the caller's list, which is added to
        // and not cleared.
        for (Cell* cell : m_step_cells) {
            if (std::find(movers.begin(), movers.end(), cell) == movers.end())
                movers.push_back(cell);
        }
    }
}

void MoveLineManager::CollectTrackOrder(const SpawnTreeNode* node, std::vector<const Cell*>& cells)
{
    for (const auto& child : node->children)
        CollectTrackOrder(child.get(), cells);
    cells.push_back(node->cell);
}

void MoveLineManager::TrackSpawnPoint(const std::vector<const Cell*>& cells)
{
    SpawnRecord& record = *m_current_record;
    for (const Cell* cell : cells) {
        const Chip* chip = cell->GetChip();
        // Only chips still on their way in from the spawn point hold it back.
        if (chip == nullptr || chip->GetStateId() != kChipStateMove || chip->HasPassedMoveTarget())
            continue;
        const Vector3 position = chip->GetPosition();
        const Vector2 at { position.x, position.y };
        // A chip at least as far from the root as the spawn point pushes it one step behind
        // itself. With root (100, 50) and step (0, -44), a chip at (100, 20) moves the spawn point
        // to (100, -24); one at (100, -30) is farther out, 80 against 74, and moves it to (100,
        // -74).
        if (Distance(record.root_position, record.spawn_point) <= Distance(record.root_position, at))
            record.spawn_point = { at.x + record.step.x, at.y + record.step.y };
    }
}

// Sets the ready flag of every node afresh, true for leaves alone, which is the state OrderTree
// starts from.
void MoveLineManager::CollectLeaves(SpawnTreeNode* node)
{
    node->ready = node->children.empty();
    if (node->ready)
        m_work_list.push_back(node);
    for (const auto& child : node->children)
        CollectLeaves(child.get());
}

// For root 1, child 2 and its children 3 and 5 the leaves 3 and 5 are listed first, then 2 once
// both are ready, then 1. StepTree depends on this order.
std::vector<SpawnTreeNode*> MoveLineManager::OrderTree(SpawnTreeNode* root)
{
    m_work_list.clear();
    CollectLeaves(root);
    // Every node after all of its children. A parent is never a leaf, so a ready parent is one
    // already listed.
    for (std::size_t i = 0; i < m_work_list.size(); ++i) {
        SpawnTreeNode* parent = m_work_list[i]->parent;
        if (parent == nullptr || parent->ready)
            continue;
        const bool all = std::all_of(parent->children.begin(), parent->children.end(),
            [](const std::unique_ptr<SpawnTreeNode>& child) { return child->ready; });
        if (!all)
            continue;
        parent->ready = true;
        m_work_list.push_back(parent);
        // The loop's increment wraps this to 0, so the scan starts over from the first leaf. It
        // ends because each restart has added one node and a ready parent is not added again.
        i = static_cast<std::size_t>(-1);
    }
    return m_work_list;
}

// Because children come before parents, a cell emptied by giving its chip away is still to be
// visited in the same pass. With cells 1, 2, 3 in a line and a single chip in 1, cell 3 takes that
// chip, cell 2 gets a new one and root 1 stays empty.
bool MoveLineManager::StepTree(SpawnTreeNode* root, const std::vector<SpawnTreeNode*>& order, std::vector<Cell*>& cells)
{
    ChipManager* chips = ChipManager::Instance();
    if (chips->m_reshuffling)
        return false;
    // A reference to the current record, not a copy: when the spawn point is advanced below, the
    // next new chip reads the new value.
    const SpawnRecord& record = *m_current_record;
    for (SpawnTreeNode* node : order) {
        // A node that found its chip busy in an earlier pass waits until that chip is idle; the
        // other nodes go on.
        if (node->awaited_chip != nullptr && node->awaited_chip->GetStateId() != kChipStateNone)
            continue;
        node->awaited_chip = nullptr;
        if (node->cell->GetChip() != nullptr)
            continue;
        SpawnTreeNode* ancestor = node->parent;
        while (ancestor != nullptr && ancestor->cell->GetChip() == nullptr)
            ancestor = ancestor->parent;
        if (ancestor == nullptr) {
            // The refill never fills a root cell.
            if (node == root)
                continue;
            auto* path = new Path();
            // A spawn point at the root needs no extra point, as the fall path is built from the
            // root down anyway.
            if (Differ(record.spawn_point, record.root_position))
                path->AddPoint(Vector3 { record.spawn_point.x, record.spawn_point.y, 0.0f });
            BuildFallPath(node, *path, nullptr);
            const int colour = ChooseColour(node->cell);
            const float at[2] { record.spawn_point.x, record.spawn_point.y };
            Chip* chip = chips->SpawnChip(node->cell, at, colour);
            if (chip == nullptr || path->GetPointCount() == 0) {
                delete path;
                continue;
            }
            chip->SetVisible(false);
            node->cell->StartMove(path, record.root_position, record.first_child_position, true);
            // Moves the spawn point one step out, so that several chips made in one pass queue up
            // behind each other instead of starting in the same place.
            m_current_record->spawn_point
                = { record.spawn_point.x + record.step.x, record.spawn_point.y + record.step.y };
            cells.push_back(node->cell);
            continue;
        }
        Chip* chip = ancestor->cell->GetChip();
        // Ends the pass for this tree, so the nodes after this one in the order are not stepped
        // before the busy chip has settled.
        if (chip->GetStateId() != kChipStateNone) {
            node->awaited_chip = chip;
            return false;
        }
        const Vector3 position = chip->GetPosition();
        const Vector2 start { position.x, position.y };
        auto* path = new Path();
        BuildFallPath(node, *path, &start);
        ancestor->cell->SetChip(nullptr);
        node->cell->SetChip(chip);
        if (path->GetPointCount() == 0) {
            delete path;
            continue;
        }
        node->cell->StartMove(path, record.root_position, record.first_child_position, true);
        cells.push_back(node->cell);
    }
    return true;
}

// Works up from the node towards the root and adds the curves on the way back, so they stand in
// falling order. Without a start the path covers the whole way from the root.
void MoveLineManager::BuildFallPath(const SpawnTreeNode* node, Path& path, const Vector2* start) const
{
    const SpawnTreeNode* parent = node->parent;
    if (parent == nullptr)
        return;
    const Path* curve = node->curve;
    const bool hasCurve = curve != nullptr && curve->GetPointCount() != 0;
    // A start point of exactly (0, 0) stands for none.
    const bool hasStart = start != nullptr && (start->x != 0.0f || start->y != 0.0f);
    // A chip resting in cell 2 of 1, 2, 3, 4 that falls to 4 is first looked for on the curve 3 to
    // 4, then on 2 to 3. Where the copy succeeds, climbing stops, and only the curves below are
    // added whole.
    if (hasStart && hasCurve && curve->CopyTailFrom(Vector3 { start->x, start->y, 0.0f }, &path))
        return;
    if (parent->parent != nullptr)
        BuildFallPath(parent, path, start);
    else if (hasStart)
        path.AddPoint(Vector3 { start->x, start->y, 0.0f });
    if (hasCurve)
        path.AppendPath(*curve, PathEnd::WithLast);
}

// Prefers colours that would complete no run on any link through the cell, so a refill does not
// match by itself where this can be avoided. If colours 0 and 3 would match, the draw is among the
// rest.
int MoveLineManager::ChooseColour(const Cell* cell) const
{
    const LinkManager* links = LinkManager::Instance();
    int candidates[kChipColourCount] {};
    int count = 0;
    for (int colour = 0; colour < kChipColourCount; ++colour) {
        if (links->RunWithColour(cell, colour) == 0)
            candidates[count++] = colour;
    }
    // When every colour would make a run, the draw is among all of them; this also keeps the
    // modulo below from dividing by zero.
    if (count == 0)
        return static_cast<int>(RandomInt() % kChipColourCount);
    return candidates[RandomInt() % static_cast<unsigned>(count)];
}
