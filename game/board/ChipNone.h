#pragma once

#include "game/board/ChipState.h"

// The idle state: the chip stands on its cell. It is its own default.
class ChipNone final : public ChipState
{
public:
    ChipNone();

    ChipState* Update() override { return this; }
    int GetId() const override;
    void Cancel() override {}
};
