#pragma once

#include "game/board/ChipState.h"
#include "game/board/Path.h"

#include <memory>

// A swap that stands: the chip slides along the connection's curve to its new cell in
// "chip_swap_time", whatever the curve's length.
class ChipSwap final : public ChipState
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
};
