#pragma once

#include "game/framework/GameForm.h"

#include <string>

// The form a totem spell shows itself through; parentless, so it lives under "user".
class SpellForm final : public GameFramework::GameForm
{
public:
    explicit SpellForm(const std::string& name);

    // A layout without a "working" animation must not hold the cast (and the board) forever.
    bool WorkingStep(float dt) override;
};
