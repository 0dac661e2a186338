/*
 * Holds the board's one selected cell and shows it with a marker, an effect group and a change in
 * the chip's scale. Select starts or ends the selection, or reports a further pick to its caller.
 * Highlight queues a scale change, and Update plays it, writing the result into the chip's
 * transform. Update also stores the selected chip's matrix for Render, so it has to run between
 * selecting and drawing.
 */
#include "game/board/SelectedItem.h"

#include "engine/core/InputManager.h"
#include "engine/core/cLog.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/SceneResource.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/cSoundManager.h"
#include "game/board/Cell.h"
#include "game/board/Chip.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kLeftButton = 0x200;
// A record whose chip left its cell ends at once.
constexpr float kExpired = -100.0f;

// The length of one of the first three rows is the matrix's scale on that axis, whatever its
// rotation.
float AxisLength(const Matrix4& m, int row)
{
    const float* axis = &m.m[row * 4];
    return std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
}

} // namespace

SelectedItem::SelectedItem()
    : m_select_sound("audio\\game\\chip_select")
{
    GUISystem* gui = GUISystem::Exists() ? GUISystem::Instance() : nullptr;
    const RenderObject* marker = gui != nullptr ? gui->FindModel("chips\\chips\\i_select") : nullptr;
    // An empty object takes the place of a missing model, so the other methods can use m_marker
    // without a null check.
    m_marker = marker != nullptr ? std::make_unique<RenderObject>(*marker) : std::make_unique<RenderObject>();
    if (marker == nullptr)
        LOG_WARNING("SelectedItem: model chips\\chips\\i_select not registered; the selection shows no marker");
    if (const RenderObject* effect
        = gui != nullptr ? gui->FindModel("chips\\chips_2\\w_chip_selected_sfx_01") : nullptr) {
        m_effect_group.AddModel(*effect);
        const cResourcePtr<SceneResource> effects("chips\\chips_2");
        if (effects)
            m_effect_group.LoadAlphaCurves(*effects);
    }
    m_effect_group.SetAnimationLoop("working", true);
}

SelectedItem::~SelectedItem() = default;

// True means a further cell was picked, or the same one by dragging, while the selected cell still
// has its chip. The selection is then left in place for the caller to deal with; in all other
// cases the result is false.
bool SelectedItem::Select(Cell* cell, bool drag)
{
    if (m_selected_cell == nullptr) {
        if (cell == nullptr)
            return false;
        m_last_clicked_cell = nullptr;
        m_selected_cell = cell;
        Highlight(cell, Vector3 { kSelectedScale, kSelectedScale, kSelectedScale });
        if (const Chip* chip = cell->GetChip()) {
            m_marker->m_box.SetTransform(chip->GetTransform());
            m_marker->GetShaderInstance().SetPosition(0, static_cast<float>(chip->GetAttribute(kChipColour)));
        }
        m_effect_group.PlayAnimation("appear");
        if (InputManager::Exists() && InputManager::Instance()->IsKeyPressed(kLeftButton) && cSoundManager::Exists())
            cSoundManager::Instance()->Play(m_select_sound, SoundLoop::Once);
        // Fills in m_world_matrix from the new highlight at once, so that the next Render does not
        // use the previous selection's place.
        Update(0.0f);
        return false;
    }
    // Picking nothing, or the same cell again without dragging, deselects and sends the chip back
    // to scale 1.
    if (cell == nullptr || (cell == m_selected_cell && !drag)) {
        Highlight(m_selected_cell, Vector3 { 1.0f, 1.0f, 1.0f });
        m_selected_cell = nullptr;
        return false;
    }
    if (m_selected_cell->GetChip() != nullptr)
        return true;
    m_selected_cell = nullptr;
    return false;
}

void SelectedItem::Update(float dt)
{
    // A call without time only measures: nothing advances.
    const bool advance = dt > 0.0f;
    if (m_selected_cell != nullptr) {
        if (const Chip* chip = m_selected_cell->GetChip()) {
            // The marker follows the chip's animation: its position is reset from the chip's
            // frame, less dt and never below 0, before its own step.
            m_marker->m_animation.m_position = std::max(chip->GetMainAnimationFrame() - dt, 0.0f);
            m_marker->Update(advance ? AnimationStep::FrameTime : AnimationStep::None);
            if (advance) {
                m_effect_group.Update();
                if (!m_effect_group.IsPlaying())
                    m_effect_group.PlayAnimation("working");
            }
        }
    }
    for (HighlightRecord& record : m_highlights) {
        Chip* chip = record.cell->GetChip();
        // The recorded chip is only compared, never dereferenced, so the record may outlive it. A
        // chip that has since entered the cell is not scaled.
        if (chip != record.chip) {
            record.time_left = kExpired;
            continue;
        }
        record.time_left -= dt;
        // Linear progress from 0 to 1; a start of 1 and a target of 1.2 give 1.1 halfway. The
        // clamp makes a step that overruns the time end exactly on the target.
        const float t = std::clamp((record.duration - record.time_left) / record.duration, 0.0f, 1.0f);
        const float scale[3] { record.start.x + (record.target.x - record.start.x) * t,
            record.start.y + (record.target.y - record.start.y) * t,
            record.start.z + (record.target.z - record.start.z) * t };
        Matrix4 transform = chip->GetTransform();
        for (int row = 0; row < 3; ++row) {
            // Dividing by the present length sets the scale instead of multiplying it up frame
            // after frame, and keeps the rotation. An axis of zero length stays zero. The fourth
            // row is left alone.
            const float length = AxisLength(transform, row);
            const float factor = length > 0.0f ? scale[row] / length : 0.0f;
            for (int column = 0; column < 3; ++column)
                transform.m[row * 4 + column] *= factor;
        }
        chip->SetTransform(transform);
        if (record.cell == m_selected_cell)
            m_world_matrix = transform;
    }
    // Finished records are removed after the loop, so that erasing does not disturb the iteration.
    std::erase_if(m_highlights, [](const HighlightRecord& record) { return record.time_left <= 0.0f; });
}

void SelectedItem::SetHoverOnSelected(bool on)
{
    m_hover_on_selected = on;
    AnimationController& animation = m_marker->m_animation;
    // Switching off only ends the looping, without stopping the animation here.
    if (!on) {
        animation.SetLoop("shake", false);
        return;
    }
    animation.SetLoop("shake", true);
    // Set only when it is not already current and the marker has such a range, which the empty
    // replacement marker may lack.
    if (animation.m_current_name != "shake" && animation.m_ranges.count("shake") != 0)
        animation.SetAnimation("shake");
    if (animation.m_playing == 0)
        animation.Play();
    // Lines the shake up with the chip's own animation frame.
    if (m_selected_cell != nullptr && m_selected_cell->GetChip() != nullptr)
        animation.m_position = m_selected_cell->GetChip()->GetMainAnimationFrame();
}

// Each cell has at most one record, so a new target replaces the old. It starts from the chip's
// present scale: a chip deselected at 1.1 on its way up shrinks from 1.1, without a jump.
void SelectedItem::Highlight(Cell* cell, const Vector3& target)
{
    if (cell == nullptr || cell->GetChip() == nullptr)
        return;
    std::erase_if(m_highlights, [cell](const HighlightRecord& record) { return record.cell == cell; });
    HighlightRecord record;
    record.cell = cell;
    record.chip = cell->GetChip();
    record.target = target;
    const Matrix4& transform = record.chip->GetTransform();
    record.start = Vector3 { AxisLength(transform, 0), AxisLength(transform, 1), AxisLength(transform, 2) };
    m_highlights.push_back(record);
}

void SelectedItem::Render()
{
    if (m_selected_cell == nullptr || !RenderManager::Exists())
        return;
    // Both draws below use the matrix Update stored, so it must be set first.
    RenderManager::Instance()->GetRenderSystem()->SetWorldTransform(m_world_matrix);
    m_effect_group.Render();
    m_marker->Render();
}
