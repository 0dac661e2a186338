#pragma once

#include "engine/core/Singletone.h"
#include "engine/core/Vector3.h"
#include "game/board/SelectedItem.h"

class Cell;

// The board's turn controller. So far only what the chips tell it (that the board changed,
// which cell is no longer hovered or selected) and the calls the play screen makes, which do
// nothing yet: the board is driven without them.
class Selector final : public Singletone<Selector>
{
public:
    Selector() = default;
    ~Selector() override = default;

    void Reset() {}
    void Update() {}
    // True once the empty board is filled.
    bool StepRefill() { return true; }
    bool IsIdle() const { return true; }
    bool IsSpellCasting() const { return false; }

    // The tutorial prompt the board asks for; 28 is none.
    int m_tutorial_hint_id { 28 };
    Vector3 m_failed_swap_position;
    bool m_failed_swap { false };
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
