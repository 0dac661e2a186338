#pragma once

#include "game/framework/FadedForm.h"
#include "game/framework/GameForm.h"

namespace GameFramework {

// A form that fades in and out and is opaque while working.
class GameFadedWindow : public FadedForm<GameForm, false>
{
public:
    GameFadedWindow(const std::string& name, GUIWindow* parent);
    ~GameFadedWindow() override;
};

} // namespace GameFramework
