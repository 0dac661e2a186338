#pragma once

#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"
#include "game/board/ChipModelGroup.h"

#include <memory>
#include <vector>

class Cell;
class Chip;
class RenderObject;

// The visible side of a selection, embedded in the turn controller: the selected chip grows a
// little and shrinks back when the selection ends, a marker and an effect group are drawn on
// it, the marker shakes while the cursor rests on the chip, and a fresh click plays a sound.
class SelectedItem
{
public:
    static constexpr float kSelectedScale = 1.1f;
    static constexpr float kScaleTime = 0.2f;

    SelectedItem();
    virtual ~SelectedItem();
    SelectedItem(const SelectedItem&) = delete;
    SelectedItem& operator=(const SelectedItem&) = delete;

    // True when a cell was selected, still holds its chip, and another cell was given (or a
    // drag goes on): the caller then tries a swap. Otherwise the call selected or deselected.
    bool Select(Cell* cell, bool drag);
    void Update(float dt);
    void SetHoverOnSelected(bool on);
    // Replaces the cell's record by one from the chip's present scale towards `target`.
    void Highlight(Cell* cell, const Vector3& target);
    void Render();

    // A chip whose size is being animated.
    struct HighlightRecord {
        Cell* cell { nullptr };
        Chip* chip { nullptr };
        Vector3 target;
        Vector3 start;
        float time_left { kScaleTime };
        float duration { kScaleTime };
    };

    const std::vector<HighlightRecord>& GetHighlights() const { return m_highlights; }
    RenderObject& GetMarker() { return *m_marker; }
    const ChipModelGroup& GetEffectGroup() const { return m_effect_group; }
    bool IsHoverOnSelected() const { return m_hover_on_selected; }

    // Null when nothing is selected; chips that leave their cell clear it.
    Cell* m_selected_cell { nullptr };
    // The cell of the last swap attempt; cleared by a new selection.
    Cell* m_last_clicked_cell { nullptr };

private:
    std::vector<HighlightRecord> m_highlights;
    cResourcePtr<cSoundResource> m_select_sound;
    std::unique_ptr<RenderObject> m_marker;
    ChipModelGroup m_effect_group;
    bool m_hover_on_selected { false };
    Matrix4 m_world_matrix;
};
