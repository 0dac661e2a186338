#pragma once

#include "engine/core/Singletone.h"
#include "game/board/SelectedItem.h"

class Cell;

// The board's turn controller. So far only what the chips tell it: that the board changed,
// and which cell is no longer hovered or selected because its chip left or started moving.
class Selector final : public Singletone<Selector>
{
public:
    Selector() = default;
    ~Selector() override = default;

    SelectedItem m_selection_marker;
    // The playable cell under the cursor with a selectable idle chip, or null.
    Cell* m_hovered_cell { nullptr };
    // Set by chips whose attributes changed; the match check runs on it.
    bool m_board_changed { false };
};
