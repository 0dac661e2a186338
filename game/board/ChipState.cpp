/*
 * Holds the bookkeeping the chip states build on. Enter points m_next at the state itself, Leave
 * points it at the idle state, and Update returns m_next, so a state keeps running until Leave is
 * called.
 */
#include "game/board/ChipState.h"

#include "engine/core/Matrix4.h"
#include "engine/core/cTimerManager.h"
#include "game/board/Chip.h"
#include "game/board/Path.h"
#include "game/board/Selector.h"
#include "game/flow/GameLogicConfig.h"

ChipState::ChipState(Chip* chip, ChipState* defaultState)
    : m_next(defaultState)
    , m_default(defaultState)
    , m_chip(chip)
{}

void ChipState::Enter()
{
    m_next = this;
}

void ChipState::Leave()
{
    m_next = m_default;
}

ChipState* ChipState::Update()
{
    return m_next;
}

void ChipState::PlaceChip(const Path& path) const
{
    Matrix4 transform;
    transform.MakeTranslation(path.GetCurrentPoint());
    m_chip->SetTransform(transform);
}

float ChipState::SwapDistance(float length)
{
    // With a swap time of 0.5 and a dt of 0.1, a curve 50 long advances by 10 a frame. The test
    // also keeps a zero time out of the division.
    const float swapTime = GameLogicConfig::Instance()->m_chip_swap_time;
    return swapTime > 0.0f ? length * cTimerManager::Instance()->dt / swapTime : length;
}

void ChipState::TellTurnController(const Cell* cell)
{
    Selector* selector = Selector::Instance();
    selector->m_board_changed = true;
    if (cell != nullptr && selector->m_selection_marker.m_selected_cell == cell)
        selector->m_selection_marker.m_selected_cell = nullptr;
    selector->m_hovered_cell = nullptr;
}
