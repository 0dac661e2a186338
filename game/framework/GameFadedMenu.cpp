/*
 * Adds construction only; FadedForm does the work of the menu.
 */
#include "game/framework/GameFadedMenu.h"

namespace GameFramework {

GameFadedMenu::GameFadedMenu(const std::string& name, GUIWindow* parent)
    : FadedForm(name, parent)
{}

GameFadedMenu::~GameFadedMenu() = default;

} // namespace GameFramework
