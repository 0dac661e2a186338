#pragma once

#include "game/board/ChipState.h"
#include "game/board/Path.h"

#include <memory>

// The flight off the board in a reshuffle: 100 units to a random side, then up and out above
// the screen, faster and faster; the chip leaves the board at the end.
class ChipReshuffle final : public ChipState
{
public:
    using ChipState::ChipState;

    void Enter() override;
    void Leave() override;
    ChipState* Update() override;
    int GetId() const override;
    void Cancel() override;

private:
    std::unique_ptr<Path> m_path;
    float m_elapsed { 0.0f };
};
