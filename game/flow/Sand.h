#pragma once

#include "engine/core/Singletone.h"

// The sand meter under the panel, which destroyed chips fill. So far it takes the sand and
// does nothing with it.
class Sand final : public Singletone<Sand>
{
public:
    Sand() = default;
    ~Sand() override = default;

    // Sand falling from the board position (x, y).
    void DropSand(float x, float y, float amount);
};
