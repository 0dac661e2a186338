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
    // Off while a lesson waits for the player to do something else first.
    bool m_input_enabled { true };
    // The one cell a lesson lets the player use, or null.
    Cell* m_forced_cell { nullptr };
};
