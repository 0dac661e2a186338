#pragma once

#include "game/framework/FadedForm.h"
#include "game/framework/GameMenuBase.h"

namespace GameFramework {

// A menu that fades in and out; while working it keeps the alpha its fade-in reached.
class GameFadedMenu : public FadedForm<GameMenuBase, true>
{
public:
    GameFadedMenu(const std::string& name, GUIWindow* parent);
    ~GameFadedMenu() override;
};

} // namespace GameFramework
