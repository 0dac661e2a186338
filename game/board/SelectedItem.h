#pragma once

class Cell;

// The visible side of a selection, embedded in the turn controller. So far only the selected
// cell, which chips that leave the board clear.
class SelectedItem
{
public:
    SelectedItem() = default;
    virtual ~SelectedItem() = default;
    SelectedItem(const SelectedItem&) = delete;
    SelectedItem& operator=(const SelectedItem&) = delete;

    void Render() {}

    // Null when nothing is selected.
    Cell* m_selected_cell { nullptr };
};
