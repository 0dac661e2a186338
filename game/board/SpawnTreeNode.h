#pragma once

#include "engine/core/Vector2.h"

#include <memory>
#include <vector>

class Cell;
class Chip;
class Path;

// One cell of a spawn tree: move lines that begin at the same cell share a tree, and chips fall
// from the root towards the leaves. The tree owns its nodes.
struct SpawnTreeNode {
    Cell* cell { nullptr };
    // A busy chip that blocked this node in an earlier step.
    Chip* awaited_chip { nullptr };
    SpawnTreeNode* parent { nullptr };
    // The curve from the parent's cell to this one, found once at build; null at the root or
    // without a connection.
    const Path* curve { nullptr };
    // Scratch of the ordering step.
    bool ready { false };
    std::vector<std::unique_ptr<SpawnTreeNode>> children;
};

// Where a tree's new chips enter: a straight line from the spawn point to the root, one step
// (the length of the root's first connection) apart.
struct SpawnRecord {
    Vector2 root_position;
    Vector2 first_child_position;
    Vector2 step;
    Vector2 spawn_point;
    SpawnTreeNode* root { nullptr };
};
