#pragma once

#include "game/board/ChipState.h"
#include "game/board/Path.h"

#include <memory>

// A refused swap, or the move hint's ghost: the chip runs the connection's curve there and
// back, each way in "chip_swap_time", and ends where it began.
class ChipUnswap final : public ChipState
{
public:
    using ChipState::ChipState;

    void Start(const Path& curve);
    void Leave() override;
    ChipState* Update() override;
    int GetId() const override;
    void Cancel() override;

private:
    std::unique_ptr<Path> m_path;
    bool m_outbound { false };
};
